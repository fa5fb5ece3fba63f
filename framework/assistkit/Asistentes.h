#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLineEdit;
class QListWidget;

namespace db { class Connection; }
namespace datacore { class DataRoot; }
namespace widgets { class TouchButton; }

namespace assistkit {

// What the product chooser gives back: the chosen product's key first
// (0 when nothing was chosen) and its description fourth.
struct ProductChoice
{
    qint64 key = 0;
    QString code;
    QString unit;
    QString description;
};

// What the product chooser offers. The first three switches keep the list
// to raw materials, recipes, or articles and services (any that are on;
// all off: every class); the fourth leaves disabled products out; the
// fifth keeps only the products shown on the sale screens; the sixth
// orders the list by code instead of description; the seventh also
// matches the typed text against the bar codes.
struct ProductFilter
{
    bool rawMaterials = false;
    bool recipes = false;
    bool articles = false;
    bool enabledOnly = false;
    bool visibleOnly = false;
    bool byCode = false;
    bool barcodes = false;
};

// The product chooser: a search text, the list of matching products a page
// at a time, and the buttons to take one or to go back without one.
class dlgBuscarProducto : public QDialog
{
    Q_OBJECT
public:
    dlgBuscarProducto(db::Connection* connection, const ProductFilter& filter, QWidget* parent = nullptr);

    void setSearchText(const QString& text);
    // Reads the first page of the products that match the search text.
    void search();
    // Adds the next page.
    void more();
    ProductChoice chosen() const { return m_chosen; }

private:
    void take();

    QPointer<db::Connection> m_connection;
    ProductFilter m_filter;
    QLineEdit* m_text;
    QListWidget* m_list;
    widgets::TouchButton* m_more;
    ProductChoice m_chosen;
    int m_read = 0;
};

// The assistants object of the back office: choosers a screen opens to
// pick a catalogue entry.
class Asistentes : public QObject
{
    Q_OBJECT
public:
    explicit Asistentes(QObject* parent = nullptr);

    void SetUp(datacore::DataRoot* dataAccess);

    // Opens the product chooser with `text` searched already and the seven
    // switches of ProductFilter, in its order; nothing chosen gives key 0.
    ProductChoice BuscarProducto(const QString& text, bool s1, bool s2, bool s3, bool s4, bool s5, bool s6,
                                 bool s7, QWidget* parent = nullptr);

private:
    QPointer<datacore::DataRoot> m_data;
};

} // namespace assistkit
