#pragma once

#include "framework/catalogkit/StructProd.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QCheckBox;
class QBoxLayout;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace catalogkit {

// "&Aceptar" (cmdAceptar) and "&Cancelar" (cmdCancelar) at the right of a
// row added to `column`; Cancelar rejects the dialog, Aceptar is the
// caller's.
widgets::TouchButton* addAcceptStrip(QDialog& dialog, QBoxLayout& column);

// The catalogue's image manager ("PicManager"): SelectImage shows the two
// images of a product, each chosen through the message service's file
// chooser or taken off; True when the person accepted, with the paths in
// PathImg1 and PathImg2 (an empty path: no image). The caller stores them.
class ImageManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString PathImg1 READ PathImg1)
    Q_PROPERTY(QString PathImg2 READ PathImg2)
public:
    // The connection is asked for at each selection.
    explicit ImageManager(std::function<db::Connection*()> connection, QObject* parent = nullptr)
        : QObject(parent), m_connection(std::move(connection))
    {
    }

    // Starts from the product's stored images (none for key 0).
    Q_INVOKABLE bool SelectImage(qint64 pk);
    QString PathImg1() const { return m_paths[0]; }
    QString PathImg2() const { return m_paths[1]; }

private:
    std::function<db::Connection*()> m_connection;
    QString m_paths[2];
};

// "dlgImagenes": the two images of a product, each shown small with its
// path, "Elegir…" and "Quitar". A file that is not a picture is refused.
class dlgImagenes : public QDialog
{
    Q_OBJECT
public:
    dlgImagenes(const QString& product, const QString& first, const QString& second, QWidget* parent = nullptr);
    QString path(int image) const { return m_paths[image]; }

private:
    void show(int image);
    void choose(int image);

    QString m_paths[2];
    QLineEdit* m_boxes[2];
    QLabel* m_pictures[2];
};

// "dlgBuscarProducto": products whose code or description holds what is
// typed (without regard to case), the first 200 by description; the key of
// the one chosen.
class dlgBuscarProducto : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Shown = 200;
    explicit dlgBuscarProducto(db::Connection* cnn, QWidget* parent = nullptr);
    // The chosen product's key, 0 with none.
    qint64 chosen() const;
    QTableWidget* grid() const { return m_grid; }

private:
    void search();

    QPointer<db::Connection> m_cnn;
    QLineEdit* m_text;
    QTableWidget* m_grid;
    QLabel* m_note;
};

// A filter of rows handed to the catalogue's dialogs by name, as a text
// ("where Clase=2", "IClase = 4", "Clase >= 3 AND Clase <= 5"): terms of a
// column, a comparison and a whole number joined by AND. It becomes a
// condition with bound values, never a piece of SQL as typed.
struct RowFilter
{
    QString condition; // "1 = 1" when the text is empty
    QVariantList values;
    // False for a text of any other shape, or a column `table` lacks.
    static bool parse(const QString& text, const QString& table, RowFilter* out);
};

// "dlgOrganizarGrupos": the groups of a product-group structure record, the
// lines of its line table and, for the group and line chosen, the line's
// products, checked when they belong to the group. Checking and clearing
// products, in as many groups and lines as the person likes, is stored
// when accepted, in one transaction.
class dlgOrganizarGrupos : public QDialog
{
    Q_OBJECT
public:
    dlgOrganizarGrupos(const StructProdXGrupo& s, db::Connection* cnn, const QString& title, const RowFilter& lines,
                       const RowFilter& products, QWidget* parent = nullptr);
    // Whether every table and column the record names is one of the suite's
    // (the names go into the dialog's statements).
    static bool fits(const StructProdXGrupo& s);
    bool saved() const { return m_saved; }
    QListWidget* groups() const { return m_groups; }
    QListWidget* lines() const { return m_lines; }
    QListWidget* products() const { return m_products; }

private:
    void showProducts();
    QSet<qint64>& members(qint64 group);
    bool save();

    StructProdXGrupo m_s;
    QPointer<db::Connection> m_cnn;
    RowFilter m_productFilter;
    QListWidget* m_groups;
    QListWidget* m_lines;
    QListWidget* m_products;
    // The members of each group shown, as stored and as the person left them.
    QHash<qint64, QSet<qint64>> m_stored;
    QHash<qint64, QSet<qint64>> m_members;
    bool m_filling = false;
    bool m_saved = false;
};

// "dlgMaxMinAlmacen": a product's minimum and maximum stock in each
// warehouse (rows of MaxMinAlmacen). A blank minimum is 0, a blank maximum
// none; both blank: nothing kept for that warehouse. A value below 0, not a
// number, or a maximum below the minimum is refused with its warehouse.
class dlgMaxMinAlmacen : public QDialog
{
    Q_OBJECT
public:
    dlgMaxMinAlmacen(db::Connection* cnn, qint64 product, const QString& description, QWidget* parent = nullptr);
    bool saved() const { return m_saved; }

private:
    struct Row
    {
        qint64 almacen;
        QString name;
        QLineEdit* minimo;
        QLineEdit* maximo;
    };
    bool save();

    QPointer<db::Connection> m_cnn;
    qint64 m_product;
    QList<Row> m_rows;
    bool m_saved = false;
};

// "dlgBarrasOpciones": the indication bars a product (kind 1) or a product
// line (kind 0) shows on its order lines (rows of tlvnAsignBarra, which the
// cashier's order-line modifiers read), each bar checked when assigned and
// "Abrir sola" when it opens by itself as the product is ordered. A bar
// left assigned keeps its row, so the bars keep their order.
class dlgBarrasOpciones : public QDialog
{
    Q_OBJECT
public:
    dlgBarrasOpciones(db::Connection* cnn, qint64 key, int kind, const QString& description, QWidget* parent = nullptr);
    bool saved() const { return m_saved; }

private:
    struct Bar
    {
        qint64 key;
        bool assigned;
        bool automatic;
        QCheckBox* shown;
        QCheckBox* opens;
    };
    bool save();

    QPointer<db::Connection> m_cnn;
    qint64 m_key;
    int m_kind;
    QList<Bar> m_bars;
    bool m_saved = false;
};

} // namespace catalogkit
