#pragma once

#include "framework/db/Connection.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

class QTableView;

namespace catalogkit {

// The rows of a query, read a page at a time as the view reaches them:
// opening it counts the rows and reads nothing else, so a query of twenty
// thousand rows opens as fast as one of two thousand. The query is a
// SELECT of the caller's own whose rows carry a Sys_PK key; they are read
// in key order.
class PagedQueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    explicit PagedQueryModel(QObject* parent = nullptr);

    // False (and no rows) when the query cannot be counted or read. The
    // values are bound to the query's placeholders.
    bool setQuery(db::Connection* cnn, const QString& select, const QVariantList& values = {});
    // Counts and reads again, keeping nothing of what was read.
    bool refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The caption of a column shown (its field name until set).
    void setCaption(const QString& field, const QString& caption) { m_captions.insert(field.toLower(), caption); }

    // A field of a row by name (Empty for an unknown name or row).
    QVariant value(int row, const QString& field) const;
    // The row that holds the key, -1 when none does.
    int rowOfKey(qint64 key) const;
    int pagesRead() const { return int(m_pages.size()); }

private:
    const QList<QVariantList>* page(int number) const;
    QVariant cell(int row, int column) const;

    QPointer<db::Connection> m_cnn;
    QString m_select;
    QVariantList m_values;
    QStringList m_columns;
    QHash<QString, QString> m_captions;
    int m_count = 0;
    mutable QHash<int, QList<QVariantList>> m_pages;
};

// The host's query browser ("cQueryBrw"): a grid over a paged query with
// a current row, moved by the person or by the members below.
class cQueryBrw : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString myname READ myname WRITE setMyname)
    Q_PROPERTY(QObject* dxGrid READ dxGrid)
    Q_PROPERTY(int RecNo READ RecNo)
    Q_PROPERTY(int RecordCount READ RecordCount)
public:
    explicit cQueryBrw(QWidget* parent = nullptr);

    QString myname() const { return m_name; }
    void setMyname(const QString& name) { m_name = name; }

    bool setQuery(db::Connection* cnn, const QString& select, const QVariantList& values = {});
    // Each shown column as wide as its header and the texts of the first
    // page of rows, on one line with the cell's margins: a record's field
    // reads whole, never broken or cut at its edge.
    void fitColumns();
    PagedQueryModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }

    // Makes the row of the key current; false (the position kept) when no
    // row holds it.
    Q_INVOKABLE bool GoToKey(qint64 key);
    // A field of the current row.
    Q_INVOKABLE QVariant GetFieldValue(const QString& field) const;
    Q_INVOKABLE void MoveFirst();
    Q_INVOKABLE void MovePrev();
    Q_INVOKABLE void MoveNext();
    Q_INVOKABLE void MoveLast();
    // Reads the rows again, keeping the current key when it is still there.
    Q_INVOKABLE void RefreshRst();
    // 1-based, 0 with no rows.
    int RecNo() const;
    int RecordCount() const { return m_model->rowCount(); }

    // What scripts reach as dxGrid.Dataset.RecNo and RecordCount.
    QObject* dxGrid() const { return m_gridFacade; }

private:
    void setRow(int row);

    QString m_name;
    PagedQueryModel* m_model;
    QTableView* m_view;
    QObject* m_gridFacade;
};

// The host's main window as the catalogue reaches it: ActiveForm is the
// query browser it shows (nullptr with none). The window holds the host's
// menu ("menuPane", on the left, filled by the host) and, beside it, the
// browser shown.
class OwnerForm : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QObject* ActiveForm READ ActiveForm)
public:
    explicit OwnerForm(QWidget* parent = nullptr);
    QObject* ActiveForm() const;
    QWidget* menuPane() const { return m_menu; }
    // Shows a query browser in the window, with `beside` (a list that
    // chooses its rows, none for a browser alone) on its left; the window
    // owns both and lets the browser shown before go.
    void showBrowser(cQueryBrw* browser, QWidget* beside = nullptr);
    // What shows in the browser's place (nullptr with none).
    QWidget* browserArea() const { return m_shown.data(); }

private:
    QWidget* m_menu;
    QPointer<cQueryBrw> m_active;
    QPointer<QWidget> m_shown;
};

} // namespace catalogkit
