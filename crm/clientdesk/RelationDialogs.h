#pragma once

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QTabBar;

namespace clientbase { class TpRelacion; }
namespace db { class Connection; }
namespace widgets {
class TouchButton;
class eOptionLstField;
} // namespace widgets

namespace clientdesk {

// "Tipos de relaciones": the relation types of the kind chosen in Combo1
// (its index is the kind), sorted by description. Adding, modifying and
// deleting go through the library's current facade. It opens on
// "Personas con organizaciones"; the list is read once the connection is
// given.
class dlgTR : public QDialog
{
    Q_OBJECT
public:
    explicit dlgTR(QWidget* parent = nullptr);

    db::Connection* ADOCnn() const { return m_cnn; }
    void setADOCnn(db::Connection* cnn);

    QComboBox* Combo1() const { return m_kind; }
    QListWidget* List1() const { return m_list; }

    // The types of the chosen kind read again.
    void fillList();

private:
    void add();
    void modify();
    void remove();
    // The selected type's key; 0 (after saying so) when none is selected.
    qint32 selectedKey();

    QPointer<db::Connection> m_cnn;
    QComboBox* m_kind;
    QListWidget* m_list;
};

// "Propiedades de tipo de relación": one relation type, its description
// and the roles persons (List1) and organisations (List2) take in it.
// Roles are added and removed in the lists only; "&Aceptar" writes the type
// and its new roles in one transaction (a failure keeps nothing and the
// dialog open), then deletes the removed roles, which a relation still
// using them keeps. The kind (MTipo) decides which lists show and must
// hold a role.
class dlgPTR : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int MTipo MEMBER MTipo)
    Q_PROPERTY(int Accion MEMBER Accion)
    Q_PROPERTY(bool OkButton MEMBER OkButton)
    Q_PROPERTY(qint32 Sys_PK MEMBER Sys_PK)
public:
    explicit dlgPTR(QWidget* parent = nullptr);
    ~dlgPTR() override;

    db::Connection* ADOCnn = nullptr;
    int MTipo = 0;
    int Accion = 0;
    bool OkButton = false;
    qint32 Sys_PK = 0;
    clientbase::TpRelacion* ThisOBJ() const { return m_obj.get(); }

    Q_INVOKABLE void Clear();
    // A new type of the kind MTipo (set before).
    Q_INVOKABLE void AddNew();
    // The stored type of that key with its roles; one that does not load
    // is said and the dialog opens with what it holds.
    Q_INVOKABLE void Edit(qint32 PK);

    QLineEdit* txtDescripcion() const { return m_description; }
    QTabBar* sTab() const { return m_tabs; }
    QLineEdit* txtRol() const { return m_role; }
    QListWidget* List1() const { return m_persons; }
    QListWidget* List2() const { return m_orgs; }
    QListWidget* lBorrados() const { return m_removed; }

    void reject() override;

private:
    void setUpTabs();
    void showTab(int tab);
    QListWidget* currentList() const;
    void addRole();
    void removeRole();
    void acceptType();
    // Inserts the list's roles not stored yet; false with the failure told
    // in *message.
    bool insertRoles(QListWidget* list, bool persons, QList<QPair<QListWidgetItem*, qint64>>& made,
                     QString* message);

    std::unique_ptr<clientbase::TpRelacion> m_obj;
    QLineEdit* m_description;
    QTabBar* m_tabs;
    QLineEdit* m_role;
    QStackedWidget* m_lists;
    QListWidget* m_persons;
    QListWidget* m_orgs;
    QListWidget* m_removed;
};

// "Relaciones": the relations of one person or organisation on three tabs
// (with organisations or persons, with the own kind, all), added through
// the facade's Relacionar and removed one by one. Each line keeps the
// table and key of its row beside its text.
class dlgRel : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int ThisTipo MEMBER ThisTipo)
    Q_PROPERTY(qint32 ThisPK MEMBER ThisPK)
public:
    explicit dlgRel(QWidget* parent = nullptr);

    int ThisTipo = 0;
    qint32 ThisPK = 0;
    db::Connection* ADOCnn() const { return m_cnn; }

    Q_INVOKABLE void Init(int Tipo, qint32 PK, db::Connection* Cnn);

    QTabBar* sTab() const { return m_tabs; }
    QListWidget* List1() const { return m_list; }
    // What a line of List1 stands for: its row's table and key, kept beside
    // the line (never read from its text). An empty table for no line.
    struct Line
    {
        QString table;
        QVariant key;
    };
    Line lineAt(int row) const { return row >= 0 && row < m_lines.size() ? m_lines.at(row) : Line{}; }

    // The list read again for the kind and the current tab.
    void fillList();

private:
    void addRelation();
    void removeRelation();

    QPointer<db::Connection> m_cnn;
    QTabBar* m_tabs;
    QListWidget* m_list;
    QList<Line> m_lines; // one per row of m_list, in its order
};

// One line of the relations list from a view's row.
QString relationLine(const QVariant& nombre, const QVariant& notas, const QVariant& tipo, const QVariant& rol1,
                     const QVariant& rol2);

// "Propiedades de relación": a new relation of the left party (LeftType,
// LeftPK) with another person or organisation under a type, a role for
// each side and notes. The kind of the other party (Combo1) fills the
// parties and types; the type fills both role lists. OkButton checks,
// asks and saves, shown or not.
class dlgPRelacion : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int LeftType MEMBER LeftType)
    Q_PROPERTY(qint32 LeftPK MEMBER LeftPK)
    Q_PROPERTY(bool cResult MEMBER cResult)
public:
    explicit dlgPRelacion(QWidget* parent = nullptr);

    int LeftType = 0;
    qint32 LeftPK = 0;
    bool cResult = false;
    db::Connection* ADOCnn = nullptr;

    Q_INVOKABLE bool OkButton();

    // What a person does, for the facade to set the dialog up in order:
    // the other party's kind (0 person, 1 organisation) with its parties
    // and types, the other party, the type with its roles.
    void chooseKind(int index);
    void chooseOther(qint32 key);
    void chooseType(qint32 key);

    QLabel* lblLeft() const { return m_left; }
    QComboBox* Combo1() const { return m_kind; }
    widgets::eOptionLstField* cOtro() const { return m_other; }
    widgets::eOptionLstField* cTipo() const { return m_type; }
    widgets::eOptionLstField* cRol1() const { return m_role1; }
    widgets::eOptionLstField* cRol2() const { return m_role2; }
    QLineEdit* txtNotas() const { return m_notes; }

    void reject() override;

private:
    bool otherIsPerson() const;
    void fillOthers();
    void fillTypes();
    void otherPicked();
    void typePicked();
    void addParty();
    void defineTypes();
    // False after the message of the field, with the focus on it.
    bool refuse(const QString& text, QWidget* focus);
    bool confirmSame(const QString& text);
    QString partyMessage() const;
    bool save();

    QLabel* m_left;
    QComboBox* m_kind;
    widgets::eOptionLstField* m_other;
    widgets::eOptionLstField* m_type;
    widgets::eOptionLstField* m_role1;
    widgets::eOptionLstField* m_role2;
    QLineEdit* m_notes;
};

} // namespace clientdesk
