#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QTableView;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace clientdesk {

class Clientdesk;

// The rows a search found: persons, then organisations, each read a page
// at a time as the list is scrolled, so a text that hits many rows shows
// its first ones at once.
class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    using QAbstractTableModel::QAbstractTableModel;

    // Starts a search of the text (as typed) on the connection; the first
    // page is read at once.
    void search(db::Connection* cnn, const QString& text, bool persons, bool orgs);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // "P" or "O" and the Sys_PK of the row; "" out of range.
    QString keyAt(int row) const;

private:
    struct Row
    {
        QString key;
        QString columns[4];
    };
    // One of the two statements: what it reads and where it stands.
    struct Query
    {
        QString sql;
        QVariantList values;
        int offset = 0;
        bool done = true;
    };
    bool readPage(Query& query, bool person);

    QPointer<db::Connection> m_cnn;
    Query m_persons;
    Query m_orgs;
    QList<Row> m_rows;
};

// "Buscar persona y organizaciones": the person types a text and finds the
// persons (by name, either surname or how the name sounds) and the
// organisations (by name or trade name) that hold it, persons first, and
// picks one. After the dialog closes, OkButton tells whether one was picked
// and SelectedKey is its key ("P8", "O15"), "" otherwise.
class dlgBuscar : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Orgs MEMBER Orgs)
    Q_PROPERTY(bool Persons MEMBER Persons)
    Q_PROPERTY(bool OkButton MEMBER OkButton)
public:
    explicit dlgBuscar(QWidget* parent = nullptr);

    bool Orgs = false;
    bool Persons = false;
    bool OkButton = false;
    // The facade whose root's connection the search reads.
    QPointer<Clientdesk> ThisOBJ;

    QLineEdit* Text1() const { return m_text; }
    QTableView* Lvw() const { return m_list; }
    const SearchResultModel* results() const { return m_model; }
    QString SelectedKey() const;

    Q_INVOKABLE void search();
    void accept() override;
    Q_INVOKABLE void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shown whole above the docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void say(const QString& text);

    QLabel* m_label;
    QLineEdit* m_text;
    widgets::TouchButton* m_find;
    QTableView* m_list;
    SearchResultModel* m_model;
};

} // namespace clientdesk
