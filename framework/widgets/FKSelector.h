#pragma once

#include "framework/db/Recordset.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace db { class Connection; }

namespace widgets {

class TouchButton;

// The rows a selector chooses from: a statement the program writes itself
// (never text a person typed), with values bound to its "?", that gives a
// key, a code and a name field. The statement is never read whole: a page
// of rows, the row of one key and the row of one code are each a query of
// their own over it, so a list of many thousand rows costs what one page
// costs. A statement or field name that is not a plain name reads nothing.
class SelectorRows
{
public:
    SelectorRows(db::Connection* connection, QString sql, QVariantList values = {},
                 QString keyField = QStringLiteral("Sys_PK"), QString codeField = QStringLiteral("Codigo"),
                 QString nameField = QStringLiteral("Nombre"));

    bool isValid() const;
    // Whether the statement runs (checked by the engine, no row read); the
    // connection holds the error when it does not.
    bool probe() const;
    const QString& keyField() const { return m_key; }
    const QString& codeField() const { return m_code; }
    const QString& nameField() const { return m_name; }

    // Up to `limit` rows from `offset`, by name and then key; with a
    // filter, only rows whose name or code holds it (as typed, wildcards
    // taken literally).
    db::Recordset page(int offset, int limit, const QString& filter = {}) const;
    // The row of a key, or of a code (compared as typed); none when the
    // statement gives no such row.
    std::optional<db::Recordset> byKey(qint64 key) const;
    std::optional<db::Recordset> byCode(const QString& code) const;

private:
    std::optional<db::Recordset> first(const QString& field, const QVariant& value) const;
    QString wrapped() const;

    QPointer<db::Connection> m_connection;
    QString m_sql;
    QVariantList m_values;
    QString m_key;
    QString m_code;
    QString m_name;
};

// The rows of a selector for its pick list, two columns (name, code) read
// a page at a time as the list is scrolled down.
class SelectorRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kPage = 50;

    explicit SelectorRowsModel(std::shared_ptr<const SelectorRows> rows, QStringList headers = {},
                               QObject* parent = nullptr);

    // Reads the rows again from the first page, holding the text.
    void setFilter(const QString& text);
    qint64 keyAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Item
    {
        qint64 key;
        QString name;
        QString code;
    };
    std::shared_ptr<const SelectorRows> m_rows;
    QStringList m_headers;
    QString m_filter;
    QList<Item> m_items;
    bool m_atEnd = false;
};

// The pick list of a selector: a search box over its rows and the rows
// themselves; touching a row chooses it.
class dlgSeleccion : public QDialog
{
    Q_OBJECT
public:
    dlgSeleccion(std::shared_ptr<const SelectorRows> rows, const QString& title, const QStringList& headers,
                 QWidget* parent = nullptr);

    // The key of the row touched; 0 until one is.
    qint64 chosenKey() const { return m_chosen; }
    SelectorRowsModel* model() const { return m_model; }

protected:
    // Placed whole above a docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    SelectorRowsModel* m_model;
    QLineEdit* m_search;
    QTableView* m_list;
    qint64 m_chosen = 0;
};

// The foreign-key selector field: a caption, a code part (CodeWidth percent
// of the field's width, 30 at first) and a name part. Value is the key of
// the row shown (0 with none); setting it shows that row. A code typed in
// the code part and confirmed chooses its row; touching the name part opens
// the pick list. Locked refuses every change a person makes (code is still
// free to set Value). Change is emitted when a person chooses a row.
class eFKSelector : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint64 Value READ Value WRITE setValue)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int CodeWidth READ CodeWidth WRITE setCodeWidth)
    Q_PROPERTY(QString ListCaptions READ ListCaptions WRITE setListCaptions)
    Q_PROPERTY(QString Code READ Code)
    Q_PROPERTY(QString Text READ Text)
public:
    explicit eFKSelector(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);

    // The rows to choose from. The key shown stays when the new rows hold
    // it; otherwise the field shows none.
    void setRows(std::shared_ptr<const SelectorRows> rows);
    std::shared_ptr<const SelectorRows> rows() const { return m_rows; }

    qint64 Value() const { return m_key; }
    // A key the rows do not hold shows none (Value 0).
    void setValue(qint64 key);
    Q_INVOKABLE void Clear() { setValue(0); }
    QString Code() const;
    QString Text() const;

    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    int CodeWidth() const { return m_codeWidth; }
    void setCodeWidth(int percent);
    // The pick list's column captions, name first: "Nombre;Código".
    QString ListCaptions() const { return m_headers.join(QLatin1Char(';')); }
    void setListCaptions(const QString& captions);

    QLineEdit* codeBox() const { return m_codeBox; }
    TouchButton* nameButton() const { return m_nameButton; }

signals:
    void Change();

private:
    void showRow(const std::optional<db::Recordset>& row);
    void codeTyped();
    void openList();

    QLabel* m_caption;
    QHBoxLayout* m_parts;
    QLineEdit* m_codeBox;
    TouchButton* m_nameButton;
    std::shared_ptr<const SelectorRows> m_rows;
    qint64 m_key = 0;
    QString m_code;
    QString m_name;
    bool m_locked = false;
    int m_codeWidth = 30;
    QStringList m_headers{QStringLiteral("Nombre"), QString::fromUtf8("Código")};
};

} // namespace widgets
