#pragma once

#include "framework/widgets/CaptionedField.h"
#include "framework/widgets/DateField.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QList>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace widgets {

// The data-entry fields of the customer dialogs: a captioned line of text,
// a text of several lines, a date and a list of options, each reached by
// name (Value, Caption, Enabled, SetFocus, SelectedKey, Clear, AddItem).

class eTextField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE setValue)
public:
    explicit eTextField(const QString& caption = {}, QWidget* parent = nullptr);

    QString Value() const;
    void setValue(const QString& text);
    QLineEdit* editor() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

class eMemoField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE setValue)
public:
    explicit eMemoField(const QString& caption = {}, QWidget* parent = nullptr);

    QString Value() const;
    void setValue(const QString& text);
    QPlainTextEdit* editor() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};

// A date shown as "dd/MMM/yyyy" with the month's short Spanish name
// ("05/ene/2027"), or no date at all (shown blank): a record without a
// date is not given today's by being shown. It starts with no date.
class eDateField : public DateField
{
    Q_OBJECT
    Q_PROPERTY(QDate Value READ Value WRITE setValue)
public:
    explicit eDateField(const QString& caption = {}, QWidget* parent = nullptr);

    // The date; a null QDate when none is held.
    QDate Value() const;
    // An invalid date is ignored, as on every date field; Clear leaves the
    // field without a date (so does a date before 1900).
    void setValue(const QDate& date);
    Q_INVOKABLE void Clear();

protected:
    // Opened on a field without a date, the calendar shows today's month
    // rather than the first day the field offers.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One option: the text shown and the key it carries.
struct OptionItem
{
    QString text;
    qint32 key = 0;
};

// The options of an option list, in the order they were added; the key is
// under Qt::UserRole.
class OptionItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Appends the options in one insertion.
    void append(QList<OptionItem> items);
    void clear();
    qint32 keyAt(int row) const;
    // The first row carrying the key; -1 when none does.
    int rowOfKey(qint32 key) const;

private:
    QList<OptionItem> m_items;
};

// The list an option list shows, with the names its callers read it by.
class eOptionList : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int ListIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QString Text READ currentText)
    Q_PROPERTY(int ListCount READ count)
public:
    explicit eOptionList(QWidget* parent = nullptr);
};

// A captioned list of options, each with a text and a 32-bit key. Nothing
// is selected until a key is set or the person picks an option; setting a
// key that no option carries leaves the selection as it was. Change is
// emitted only when the person picks an option, never when code sets a
// key.
class eOptionLstField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(qint32 SelectedKey READ SelectedKey WRITE setSelectedKey)
public:
    explicit eOptionLstField(const QString& caption = {}, QWidget* parent = nullptr);

    // The selected option's key; 0 when none is selected.
    qint32 SelectedKey() const;
    void setSelectedKey(qint32 key);

    Q_INVOKABLE void Clear();
    Q_INVOKABLE void AddItem(const QString& text, qint32 key);
    // Appends many options at once (one model insertion).
    void AddItems(QList<OptionItem> items);
    Q_INVOKABLE widgets::eOptionList* List() const { return m_list; }
    const OptionItemModel* model() const { return m_model; }

signals:
    void Change();

private:
    OptionItemModel* m_model;
    eOptionList* m_list;
};

} // namespace widgets
