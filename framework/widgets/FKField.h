#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

#include "framework/db/RecordsetObject.h"

namespace widgets {

class TouchButton;

// The reference field: picks the row of another table that a record points
// at. Its rows come from a recordset (RSource): FKField names the key
// column, CKField the code column (may be empty) and ListField the column
// shown; ListFieldName is the caption above the list. Value is the key of
// the chosen row (0: none). The "+" button asks the form to add a row
// (AddRequest); the "..." button to open the chosen one (OpenRequest).
class eFKField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString FKField READ FKField WRITE setFKField)
    Q_PROPERTY(QString CKField READ CKField WRITE setCKField)
    Q_PROPERTY(QString ListField READ ListField WRITE setListField)
    Q_PROPERTY(QString ListFieldName READ ListFieldName WRITE setListFieldName)
    Q_PROPERTY(qint64 Value READ Value WRITE setValue NOTIFY Change)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(bool ShowButtons READ ShowButtons WRITE setShowButtons)
public:
    explicit eFKField(QWidget* parent = nullptr);

    QString FKField() const { return m_fk; }
    void setFKField(const QString& column) { m_fk = column; }
    QString CKField() const { return m_ck; }
    void setCKField(const QString& column) { m_ck = column; }
    QString ListField() const { return m_list; }
    void setListField(const QString& column) { m_list = column; }
    QString ListFieldName() const;
    void setListFieldName(const QString& caption);

    db::RecordsetObject* RSource() const { return m_source.data(); }
    // Fills the list from the recordset's rows (the field does not own it).
    // The chosen key is kept when its row is still there.
    Q_INVOKABLE void setRSource(db::RecordsetObject* source);
    // Reads the recordset's rows again.
    Q_INVOKABLE void Refresh();

    qint64 Value() const;
    void setValue(qint64 key);
    QString Text() const;
    Q_INVOKABLE void Clear() { setValue(0); }
    int count() const;
    // The "+" and "..." buttons; a form that answers neither request hides them.
    bool ShowButtons() const { return m_showButtons; }
    void setShowButtons(bool on);

signals:
    void Change();
    void AddRequest();
    void OpenRequest();

private:
    QString m_fk = QStringLiteral("Sys_PK");
    QString m_ck;
    QString m_list;
    QPointer<db::RecordsetObject> m_source;
    QLabel* m_caption;
    QComboBox* m_combo;
    TouchButton* m_add;
    TouchButton* m_open;
    bool m_showButtons = true;
};

} // namespace widgets
