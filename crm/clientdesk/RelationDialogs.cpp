/*
 * Four modal dialogs for maintaining links between persons and organisations: one lists relation
 * types by kind, one edits a type with its roles, one lists the relations of a party, and one
 * builds a new relation. The type list and the relation list hand adding to the current facade and
 * read their rows again when it reports success. The opener sets connection, kind and keys first,
 * then shows the dialog and reads its result member. Type and new roles are written in one
 * transaction, while a new relation is a single object whose references are loaded before it is
 * stored. Small helpers build the controls and ask the questions.
 */
#include "crm/clientdesk/RelationDialogs.h"

#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "data/clientbase/Metadata.h"
#include "data/clientbase/Relations.h"
#include "framework/db/Connection.h"
#include "framework/db/RecordsetObject.h"
#include "framework/db/Transaction.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace clientdesk {

namespace {

// Item role under which the type and role lists carry the row's Sys_PK. The code reads the key
// here after FillList, so both must use the same role; in the role lists 0 marks a role that has
// no row yet.
constexpr int kKeyRole = Qt::UserRole;

// What the relation dialogs share: a white, modal dialog a finger works.
void setUpDialog(QDialog& d, const char* name, const QString& caption, bool closeBox)
{
    d.setObjectName(QLatin1String(name));
    d.setWindowTitle(caption);
    // CustomizeWindowHint switches off the default title bar buttons, so a close box appears only
    // when the flag below adds it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    d.setWindowFlags(flags);
    d.setModal(true);
    QPalette white = d.palette();
    white.setColor(QPalette::Window, Qt::white);
    d.setPalette(white);
    d.setAutoFillBackground(true);
}

widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QListWidget* list(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows a finger can pick.
    l->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 44px; }"));
    // The view measures one row and uses that height for the rest, which holds because these lists
    // show single-line texts under one style.
    l->setUniformItemSizes(true);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(widgets::kTouchSize);
    return e;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumHeight(widgets::kTouchSize);
    c->addItems(items);
    return c;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void say(QWidget* parent, const QString& text)
{
    ui::msgBox(parent, text, ui::Icon::None, ui::Buttons::Ok, displayName());
}

// Yes or No; `yesByDefault` says which of the two Enter gives.
bool ask(QWidget* parent, const QString& text, bool yesByDefault)
{
    // The last argument counts the buttons from 1, so 1 makes Yes the default and 2 makes No the
    // default. Any answer other than Yes counts as a refusal.
    return ui::msgBox(parent, text, ui::Icon::Question, ui::Buttons::YesNo, displayName(), yesByDefault ? 1 : 2)
           == ui::Answer::Yes;
}

const QString kSelect = QStringLiteral("Seleccione un elemento de la lista");

} // namespace

// --- the relation types ---------------------------------------------------------

dlgTR::dlgTR(QWidget* parent)
    : QDialog(parent),
      m_kind(comboBox(this, "Combo1",
                      {QStringLiteral("Personas con personas"), QStringLiteral("Personas con organizaciones"),
                       QStringLiteral("Organizaciones con organizaciones"), QStringLiteral("Cualquiera con cualquiera")})),
      m_list(list(this, "List1"))
{
    setUpDialog(*this, "dlgTR", QStringLiteral("Tipos de relaciones"), true);
    auto* add = button(this, "KewlButtons1", QStringLiteral("&Agregar"));
    auto* modify = button(this, "KewlButtons2", QStringLiteral("&Modificar"));
    auto* remove = button(this, "KewlButtons3", QStringLiteral("&Eliminar"));
    auto* close = button(this, "KewlButtons4", QStringLiteral("&Cerrar"));

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(modify);
    side->addWidget(remove);
    side->addStretch();
    side->addWidget(close);
    auto* left = new QVBoxLayout;
    left->addWidget(m_kind);
    left->addWidget(m_list, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(560, 380);

    // The row number of Combo1 is used directly as MTipo in the query and in AddTRelacion, so the
    // captions must stay in the order of the relation kind constants. The row is chosen before the
    // signal is connected, so no fill runs yet; setADOCnn makes the first one.
    m_kind->setCurrentIndex(cPersonaOrganizacion);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &dlgTR::fillList);
    connect(add, &QPushButton::clicked, this, &dlgTR::add);
    connect(modify, &QPushButton::clicked, this, &dlgTR::modify);
    connect(remove, &QPushButton::clicked, this, &dlgTR::remove);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Must be called before the dialog is shown, since the constructor leaves the list empty and the
// query needs this connection.
void dlgTR::setADOCnn(db::Connection* cnn)
{
    m_cnn = cnn;
    fillList();
}

// Clearing first means that a query which cannot be opened leaves an empty list rather than the
// types of the kind chosen before.
void dlgTR::fillList()
{
    m_list->clear();
    if (auto rs = OpenRecordset(m_cnn, QStringLiteral("Select Sys_PK, Descripcion From TpRelacion Where MTipo = %1 "
                                                      "Order By Descripcion")
                                           .arg(m_kind->currentIndex())))
        FillList(m_list, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Descripcion"));
}

// Gives the key of the selected type, or 0 after telling the user to pick one, so callers need
// only test for a key above 0. An item can be current without being selected, hence the two tests.
qint32 dlgTR::selectedKey()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        say(this, kSelect);
        return 0;
    }
    return item->data(kKeyRole).toInt();
}

// The new type gets the kind shown in the combo, so it belongs to the list being refilled. A
// result of 0 or less leaves the list as it is.
void dlgTR::add()
{
    Clientdesk* facade = currentFacade();
    if (facade && facade->AddTRelacion(m_kind->currentIndex()) > 0)
        fillList();
}

void dlgTR::modify()
{
    const qint32 key = selectedKey();
    Clientdesk* facade = currentFacade();
    if (key > 0 && facade && facade->EditTRelacion(key))
        fillList();
}

// The question comes last in the condition, so it is asked only when there is a key to delete and
// a facade to do it. Yes is the default here, unlike in dlgRel::removeRelation.
void dlgTR::remove()
{
    const qint32 key = selectedKey();
    Clientdesk* facade = currentFacade();
    if (key <= 0 || !facade || !ask(this, QStringLiteral("¿Seguro desea eliminar este tipo de relación?"), true))
        return;
    if (facade->DelTRelacion(key))
        fillList();
    else
        say(this, QStringLiteral("No se pudo eliminar el tipo de relación porque probablemente existen relaciones de "
                                 "su clase."));
}

// --- one relation type -----------------------------------------------------------

dlgPTR::dlgPTR(QWidget* parent)
    : QDialog(parent), m_description(lineEdit(this, "txtDescripcion")), m_tabs(new QTabBar(this)),
      m_role(lineEdit(this, "txtRol")), m_lists(new QStackedWidget(this)), m_persons(list(m_lists, "List1")),
      m_orgs(list(m_lists, "List2")), m_removed(list(this, "lBorrados"))
{
    // No close box, so the ways out are the two buttons and Escape, which QDialog turns into a
    // call of reject.
    setUpDialog(*this, "dlgPTR", QStringLiteral("Propiedades de tipo de relación"), false);
    // Never shown: it keeps the roles taken off the lists, with their keys, until acceptType
    // deletes their rows.
    m_removed->hide();
    m_tabs->setObjectName(QStringLiteral("sTab"));
    m_tabs->setExpanding(false);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 48px; padding: 0 12px; }"));
    m_tabs->addTab(QStringLiteral("Roles para personas"));
    // currentList recognises the persons tab by this text and takes any other value as
    // organisations, so the text must match the one compared there.
    m_tabs->setTabData(0, QStringLiteral("Persona"));
    m_tabs->addTab(QStringLiteral("Roles para organizaciones"));
    m_tabs->setTabData(1, QStringLiteral("Organizacion"));
    // The pages go in the order of the tabs, because the tab's index is passed straight to the
    // stack: 0 for persons, 1 for organisations.
    m_lists->addWidget(m_persons);
    m_lists->addWidget(m_orgs);

    auto* add = button(this, "cmdAdd", QStringLiteral("Agregar"));
    QFont bold = add->font();
    bold.setBold(true);
    add->setFont(bold);
    auto* remove = button(this, "cmdDel", QStringLiteral("&Quitar"));
    auto* accept = button(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = button(this, "cmdCancelar", QStringLiteral("&Cancelar"));

    auto* top = new QHBoxLayout;
    top->addWidget(label(this, "Label1", QStringLiteral("Descripción:")));
    top->addWidget(m_description, 1);
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(label(this, "Label2", QStringLiteral("Rol:")));
    roleRow->addWidget(m_role, 1);
    roleRow->addWidget(add);
    roleRow->addWidget(remove);
    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("sTabPagina"));
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(roleRow);
    pageLayout->addWidget(m_lists, 1);
    // The buttons beside the tabs, so the lists keep their height above
    // the keyboard.
    auto* tabsRow = new QHBoxLayout;
    tabsRow->addWidget(m_tabs);
    tabsRow->addStretch();
    tabsRow->addWidget(accept);
    tabsRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(tabsRow);
    layout->addWidget(page, 1);
    resize(640, 380);

    connect(m_tabs, &QTabBar::currentChanged, m_lists, &QStackedWidget::setCurrentIndex);
    connect(add, &QPushButton::clicked, this, &dlgPTR::addRole);
    connect(m_role, &QLineEdit::returnPressed, this, &dlgPTR::addRole);
    connect(remove, &QPushButton::clicked, this, &dlgPTR::removeRole);
    connect(accept, &QPushButton::clicked, this, &dlgPTR::acceptType);
    connect(cancel, &QPushButton::clicked, this, &dlgPTR::reject);
}

dlgPTR::~dlgPTR() = default;

// m_removed is emptied too; otherwise roles taken off in an earlier use of the dialog would be
// deleted when the next type is accepted.
void dlgPTR::Clear()
{
    m_removed->clear();
    m_description->clear();
    m_role->clear();
    m_persons->clear();
    m_orgs->clear();
}

// Sets the stack as well as the tab bar, because currentChanged is not sent when the tab is
// already the current one.
void dlgPTR::showTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
    m_lists->setCurrentIndex(tab);
}

// Hides the tab whose kind cannot take part in the type. With cOrganizacionOrganizacion tab 0 is
// hidden and tab 1 opens; with cPersonaPersona only tab 0 is left; the other kinds show both and
// open on persons.
void dlgPTR::setUpTabs()
{
    m_tabs->setTabVisible(0, MTipo != cOrganizacionOrganizacion);
    m_tabs->setTabVisible(1, MTipo != cPersonaPersona);
    showTab(MTipo == cOrganizacionOrganizacion ? 1 : 0);
}

// Prepares the dialog for a new type. ADOCnn and MTipo must be set before the call: the first goes
// to the object, the second decides the tabs and is stored by acceptType.
void dlgPTR::AddNew()
{
    // Made on first use and kept for later calls; AddNew below turns the same object into a new
    // record.
    if (!m_obj)
        m_obj = std::make_unique<clientbase::TpRelacion>();
    m_obj->setADOCnn(ADOCnn);
    m_obj->AddNew();
    Clear();
    // The namespace is spelled out because inside this class the plain name means the method.
    Accion = clientdesk::AddNew;
    Sys_PK = 0;
    setUpTabs();
}

// Goes through AddNew first to get an empty dialog and a ready object, then fills them from the
// row with this key. The type's own MTipo replaces the one the caller set, so the tabs are set up
// a second time.
void dlgPTR::Edit(qint32 PK)
{
    AddNew();
    if (!m_obj->LoadFromADOConnection(PK, QString(), ADOCnn, 1))
        say(this, m_obj->lastErrDescrip);
    Sys_PK = static_cast<qint32>(m_obj->Sys_PK());
    m_description->setText(m_obj->Descripcion());
    MTipo = m_obj->MTipo();
    Accion = clientdesk::Edit;
    setUpTabs();
    m_persons->clear();
    m_orgs->clear();
    // The same query runs once for each list with another flag column, so a role with both flags
    // set appears in both lists. The column names are literals from this line, which is why they
    // can go into the SQL text.
    for (const auto& [listWidget, column] : {std::pair{m_persons, "bPersonas"}, std::pair{m_orgs, "bOrganizaciones"}})
        if (auto rs = OpenRecordset(ADOCnn, QStringLiteral("Select Sys_PK, Nombre From MDRol Where %1<>0 And "
                                                           "ITpRelacion=%2 Order by Nombre")
                                                .arg(QLatin1String(column))
                                                .arg(Sys_PK)))
            FillList(listWidget, rs.get(), QStringLiteral("Sys_PK"), QStringLiteral("Nombre"));
}

// Adding and removing work on the list this returns, so both follow the visible tab.
QListWidget* dlgPTR::currentList() const
{
    return m_tabs->tabData(m_tabs->currentIndex()).toString() == QLatin1String("Persona") ? m_persons : m_orgs;
}

// Adds the typed role to the visible list only; the database is not touched until acceptType.
void dlgPTR::addRole()
{
    const QString text = m_role->text();
    if (text.trimmed().isEmpty()) {
        say(this, QStringLiteral("Escriba el nombre del ROL"));
        m_role->clear();
        m_role->setFocus(Qt::OtherFocusReason);
        return;
    }
    QListWidget* roles = currentList();
    // Names are compared trimmed and without regard to case, so " cliente" is refused when
    // "Cliente" is listed. Only the current list is searched: the same name may serve as a role
    // for persons and as one for organisations.
    for (int row = 0; row < roles->count(); ++row)
        if (roles->item(row)->text().trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            say(this, QStringLiteral("El elemento ya está en la lista"));
            return;
        }
    // Constructing the item with its list appends it and gives the list ownership. The text goes
    // in as typed, without trimming.
    auto* item = new QListWidgetItem(text, roles);
    // Key 0 makes insertRoles store this role and makes the final deletion skip it if it is taken
    // off again.
    item->setData(kKeyRole, 0);
    m_role->clear();
    m_role->setFocus(Qt::OtherFocusReason);
}

// Moves the selected role to the hidden list. Its row stays in the database until the type is
// accepted, so cancelling loses nothing.
void dlgPTR::removeRole()
{
    QListWidget* roles = currentList();
    QListWidgetItem* item = roles->currentItem();
    if (!item || !item->isSelected()) {
        say(this, kSelect);
        return;
    }
    if (!ask(this, QStringLiteral("¿Seguro desea eliminar este rol?"), true))
        return;
    // takeItem releases the item from its list and addItem hands it to m_removed. The item must
    // leave the first list before it joins the second, as a list widget owns its items.
    roles->takeItem(roles->row(item));
    m_removed->addItem(item);
}

// Stores the roles of one list that have no key yet and stops at the first failure, with the cause
// in message. It runs inside acceptType's transaction, after the type was stored, because each
// role points to the type's key. New keys are collected in made and not written to the items,
// since a rollback would leave them naming rows that do not exist.
bool dlgPTR::insertRoles(QListWidget* roles, bool persons, QList<QPair<QListWidgetItem*, qint64>>& made,
                         QString* message)
{
    for (int row = 0; row < roles->count(); ++row) {
        QListWidgetItem* item = roles->item(row);
        if (item->data(kKeyRole).toLongLong() != 0)
            continue;
        clientbase::MDRol role;
        role.setADOCnn(ADOCnn);
        role.AddNew();
        role.setNombre(item->text());
        // The list decides the flags: a role made here is for persons or for organisations, never
        // for both.
        role.setbPersonas(persons);
        role.setbOrganizaciones(!persons);
        clientbase::TpRelacion* type = role.ITpRelacion();
        // The role is tied to its type by loading that type into the reference. This uses the same
        // connection, so a type stored moments ago in the open transaction can be found.
        const bool pointed = type && type->LoadFromADOConnection(m_obj->Sys_PK(), QString(), ADOCnn, 1);
        if (!pointed || !role.Update()) {
            *message = QStringLiteral("Erro \r\n") + role.lastErrDescrip + QStringLiteral("\r\n")
                       + (pointed ? ADOCnn->lastErrorText()
                                  : QStringLiteral("No se encontró el tipo de relación del rol."));
            return false;
        }
        made.append({item, role.Sys_PK()});
    }
    return true;
}

// Checks everything first, then stores the type and its new roles, and only then deletes the roles
// taken off. Each refusal returns with the dialog still open and the entries untouched.
void dlgPTR::acceptType()
{
    if (m_description->text().trimmed().isEmpty()) {
        say(this, QStringLiteral("Indique una descripción"));
        m_description->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The kind tells which lists need at least one role: cPersonaPersona needs persons,
    // cOrganizacionOrganizacion needs organisations, and cPersonaOrganizacion and cCualquiera need
    // both. Roles already taken off do not count, because they have left the lists.
    const bool needPersons = MTipo == cPersonaPersona || MTipo == cPersonaOrganizacion || MTipo == cCualquiera;
    const bool needOrgs = MTipo == cOrganizacionOrganizacion || MTipo == cPersonaOrganizacion || MTipo == cCualquiera;
    if (needPersons && m_persons->count() == 0) {
        say(this, QStringLiteral("Debe definir al menos un rol para las personas involucradas en las relaciones de "
                                 "este tipo."));
        showTab(0);
        return;
    }
    if (needOrgs && m_orgs->count() == 0) {
        say(this, QStringLiteral("Debe definir al menos un rol para las organizaciones involucradas en las "
                                 "relaciones de este tipo."));
        showTab(1);
        return;
    }
    if (!ADOCnn || !m_obj) {
        say(this, QStringLiteral("Error: \r\nNo hay conexión con la base de datos."));
        return;
    }
    // Read before Update, which gives a new type its key; after a rollback that key could no
    // longer tell a new type from an edited one.
    const bool isNew = m_obj->Sys_PK() <= 0;
    m_obj->setDescripcion(m_description->text());
    m_obj->setMTipo(MTipo);
    // Errors of an earlier attempt are cleared so that the message below can only show those of
    // this one.
    m_obj->lastErr = 0;
    m_obj->lastErrDescrip.clear();

    // The type and its new roles stand or fall together; the message waits
    // for the rollback.
    QString failure;
    QList<QPair<QListWidgetItem*, qint64>> made;
    {
        db::Transaction tx(*ADOCnn);
        // Each step runs only if the one before it succeeded. insertRoles fills failure itself, so
        // its branch is empty, yet it still keeps the commit from running.
        if (!tx.ok() || !m_obj->Update())
            failure = QStringLiteral("Error: \r\n") + m_obj->lastErrDescrip + QStringLiteral("\r\n")
                      + ADOCnn->lastErrorText();
        else if (!insertRoles(m_persons, true, made, &failure) || !insertRoles(m_orgs, false, made, &failure)) {
        } else if (!tx.commit())
            failure = QStringLiteral("Error: \r\n") + ADOCnn->lastErrorText();
    }
    if (!failure.isEmpty()) {
        // Nothing was kept: a new type is new again.
        if (isNew) {
            // The new roles also still have key 0, because made is not applied on this path, so
            // the next attempt inserts the type and all of them again.
            m_obj->AddNew();
            Sys_PK = 0;
        }
        say(this, failure);
        return;
    }
    Sys_PK = static_cast<qint32>(m_obj->Sys_PK());
    // The rows are committed by now, so the items can take their keys and would not be inserted a
    // second time.
    for (const auto& [item, key] : std::as_const(made))
        item->setData(kKeyRole, key);

    // These deletions run one by one after the commit. A role that relations still use is refused
    // on its own, without undoing the type or the other deletions.
    bool refused = false;
    while (m_removed->count() > 0) {
        // takeItem passes ownership to the caller, so the pointer frees the item on each pass; the
        // shrinking count ends the loop.
        std::unique_ptr<QListWidgetItem> item(m_removed->takeItem(0));
        const qint64 key = item->data(kKeyRole).toLongLong();
        // A key below 1 belongs to a role that was added and taken off before being stored, so
        // there is no row to delete.
        if (key >= 1 && !ADOCnn->Execute(QStringLiteral("DELETE FROM MDRol Where Sys_PK=?"), {key}))
            refused = true;
    }
    if (refused)
        say(this, QStringLiteral("Algunos roles no se pudieron eliminar porque se encuentran en uso en relaciones "
                                 "existentes"));
    // Set before done ends the modal loop, so the opener can read it as soon as exec returns.
    OkButton = true;
    QDialog::done(QDialog::Accepted);
}

void dlgPTR::reject()
{
    OkButton = false;
    QDialog::done(QDialog::Rejected);
}

// --- the relations of a party ------------------------------------------------------

namespace {

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// The views a tab of a party's kind reads, each with the table its rows
// are of and the column its rows are filtered on.
struct RelationView
{
    const char* view;
    const char* filter;
    const char* table;
};

// Tab 0 shows relations with the other kind, tab 1 those with the same kind, and tab 2 both. The
// same kind needs two views because the party may stand at either end: a person on tab 2 reads
// qR_P2O by IPersona, then qR_P2P1 by IPersona1 and qR_P2P2 by IPersona2. An unknown kind or tab
// gives an empty list, and so no rows.
QList<RelationView> viewsOf(int kind, int tab)
{
    const RelationView p2o{"qR_P2O", "IPersona", "R_P2O"};
    const RelationView p2p1{"qR_P2P1", "IPersona1", "R_P2P"};
    const RelationView p2p2{"qR_P2P2", "IPersona2", "R_P2P"};
    const RelationView o2p{"qR_O2P", "IOrganizacion", "R_P2O"};
    const RelationView o2o1{"qR_O2O1", "IOrganizacion1", "R_O2O"};
    const RelationView o2o2{"qR_O2O2", "IOrganizacion2", "R_O2O"};
    if (kind == cPersona)
        return tab == 0 ? QList<RelationView>{p2o} : tab == 1 ? QList<RelationView>{p2p1, p2p2}
                                                 : tab == 2   ? QList<RelationView>{p2o, p2p1, p2p2}
                                                              : QList<RelationView>{};
    if (kind == cOrganizacion)
        return tab == 0 ? QList<RelationView>{o2p} : tab == 1 ? QList<RelationView>{o2o1, o2o2}
                                                 : tab == 2   ? QList<RelationView>{o2p, o2o1, o2o2}
                                                              : QList<RelationView>{};
    return {};
}

// removeRelation puts the table name into its SQL text, since a name cannot be a bound parameter;
// only these three are let through.
bool isRelationTable(const QString& table)
{
    return table == QLatin1String("R_P2P") || table == QLatin1String("R_P2O") || table == QLatin1String("R_O2O");
}

} // namespace

// Builds the text of one row. "Ana", "vip", "Trabajo", "Jefe" and "Cliente" give "Ana. | vip |
// Trabajo: Jefe <->  [Cliente]", with two spaces after the arrow. Blank notes and a blank second
// role drop out together with their separators.
QString relationLine(const QVariant& nombre, const QVariant& notas, const QVariant& tipo, const QVariant& rol1,
                     const QVariant& rol2)
{
    const QString name = textOf(nombre), notes = textOf(notas), type = textOf(tipo), role1 = textOf(rol1),
                  role2 = textOf(rol2);
    const bool withNotes = !QStringView(notes).trimmed().isEmpty();
    const bool withRole2 = !QStringView(role2).trimmed().isEmpty();
    // Built in one piece, its length known first.
    QString line;
    // The numbers are the lengths of the fixed pieces: 4 for ". | ", 3 for " | ", 2 for ": ", 5
    // for " <-> " and 3 for the brackets with their space. The example above comes to 41
    // characters. A changed separator needs its number changed too.
    line.reserve(name.size() + 4 + (withNotes ? notes.size() + 3 : 0) + type.size() + 2
                 + (rol1.isNull() ? 0 : role1.size() + 5) + (withRole2 ? role2.size() + 3 : 0));
    line += name;
    line += QLatin1String(". | ");
    if (withNotes) {
        line += notes;
        line += QLatin1String(" | ");
    }
    line += type;
    line += QLatin1String(": ");
    // The first role is tested for null, not for blank, so an empty but non-null role still leaves
    // its arrow in the line.
    if (!rol1.isNull()) {
        line += role1;
        line += QLatin1String(" <-> ");
    }
    if (withRole2) {
        line += QLatin1String(" [");
        line += role2;
        line += QLatin1Char(']');
    }
    return line;
}

dlgRel::dlgRel(QWidget* parent) : QDialog(parent), m_tabs(new QTabBar(this)), m_list(list(this, "List1"))
{
    setUpDialog(*this, "dlgRel", QStringLiteral("Relaciones"), true);
    m_tabs->setObjectName(QStringLiteral("sTab"));
    m_tabs->setExpanding(false);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 48px; padding: 0 12px; }"));
    for (const QString& caption :
         {QStringLiteral("Con organizaciones"), QStringLiteral("Con otras personas"), QStringLiteral("Todas")})
        m_tabs->addTab(caption);
    // Opens on the tab with all relations. It is chosen before the signal is connected, so nothing
    // is read until Init.
    m_tabs->setCurrentIndex(2);
    auto* add = button(this, "cmdAgregar", QStringLiteral("&Agregar relación"));
    auto* remove = button(this, "cmdQuitar", QStringLiteral("&Quitar relación"));
    auto* close = button(this, "cmdCerrar", QStringLiteral("&Cerrar"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_tabs);
    left->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    side->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(900, 380);

    connect(m_tabs, &QTabBar::currentChanged, this, &dlgRel::fillList);
    connect(add, &QPushButton::clicked, this, &dlgRel::addRelation);
    connect(remove, &QPushButton::clicked, this, &dlgRel::removeRelation);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Must be called before the dialog is used: it sets whose relations are shown and fills the list.
// The first two captions depend on the kind; with any other kind they stay as built and the list
// is empty.
void dlgRel::Init(int Tipo, qint32 PK, db::Connection* Cnn)
{
    ThisTipo = Tipo;
    ThisPK = PK;
    m_cnn = Cnn;
    if (Tipo == cPersona || Tipo == cOrganizacion) {
        const bool person = Tipo == cPersona;
        m_tabs->setTabText(0, person ? QStringLiteral("Con organizaciones") : QStringLiteral("Con personas"));
        m_tabs->setTabText(1, person ? QStringLiteral("Con otras personas") : QStringLiteral("Con otras organizaciones"));
        m_tabs->setTabText(2, QStringLiteral("Todas"));
    }
    fillList();
}

// Fills the list and m_lines in step, so that row n of the list is described by m_lines[n].
// removeRelation finds the table and key through this, so the rows must not be sorted or filtered
// on their own.
void dlgRel::fillList()
{
    m_list->clear();
    m_lines.clear();
    if (!m_cnn)
        return;
    QStringList texts;
    for (const RelationView& v : viewsOf(ThisTipo, m_tabs->currentIndex())) {
        const QString table = QLatin1String(v.table);
        // The column positions are looked up on the first row of each view and reused for the
        // rest. A column that is not found gives a null value, which relationLine shows as empty
        // text.
        int key = -1, nombre = -1, notas = -1, tipo = -1, rol1 = -1, rol2 = -1;
        bool first = true;
        m_cnn->ReadRows(QStringLiteral("SELECT * FROM %1 Where %2=? Order By Sys_PK")
                            .arg(QLatin1String(v.view), QLatin1String(v.filter)),
                        {ThisPK}, [&](const db::Row& row) {
                            if (first) {
                                first = false;
                                key = row.FieldIndex(QStringLiteral("Sys_PK"));
                                nombre = row.FieldIndex(QStringLiteral("Nombre"));
                                notas = row.FieldIndex(QStringLiteral("Notas"));
                                tipo = row.FieldIndex(QStringLiteral("Tipo"));
                                rol1 = row.FieldIndex(QStringLiteral("Rol1"));
                                rol2 = row.FieldIndex(QStringLiteral("Rol2"));
                            }
                            const QVariantList& values = row.values();
                            const auto at = [&values](int i) { return i >= 0 ? values.at(i) : QVariant(); };
                            texts.append(relationLine(at(nombre), at(notas), at(tipo), at(rol1), at(rol2)));
                            // Added in the same step as the text, which keeps both in the same
                            // order across several views.
                            m_lines.append({table, at(key)});
                            return true;
                        });
    }
    // Every line goes in at once, painted once.
    m_list->setUpdatesEnabled(false);
    m_list->addItems(texts);
    m_list->setUpdatesEnabled(true);
}

void dlgRel::addRelation()
{
    Clientdesk* facade = currentFacade();
    if (facade && facade->Relacionar(ThisTipo, ThisPK))
        fillList();
}

void dlgRel::removeRelation()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        say(this, kSelect);
        return;
    }
    // No is the default, so a stray Enter does not delete the relation.
    if (!ask(this, QStringLiteral("¿Seguro desea quitar esta relación?"), false))
        return;
    const int row = m_list->row(item);
    const Line line = lineAt(row);
    if (!m_cnn || !isRelationTable(line.table)) {
        say(this, QStringLiteral("La relación no se puede quitar."));
        return;
    }
    if (!m_cnn->Execute(QStringLiteral("DELETE FROM %1 Where Sys_PK=?").arg(line.table), {line.key})) {
        say(this, m_cnn->lastErrorText());
        return;
    }
    // Done only after the database has deleted the row. Text and line go at the same position, so
    // the rows below still match; takeItem leaves the item to the caller, hence the delete.
    delete m_list->takeItem(row);
    m_lines.removeAt(row);
}

// --- one new relation ------------------------------------------------------------

dlgPRelacion::dlgPRelacion(QWidget* parent)
    : QDialog(parent), m_left(label(this, "lblLeft", QStringLiteral("Relacionar con:"))),
      m_kind(comboBox(this, "Combo1", {QStringLiteral("Persona"), QStringLiteral("Organización")})),
      m_other(new widgets::eOptionLstField(QString(), this)), m_type(new widgets::eOptionLstField(QString(), this)),
      m_role1(new widgets::eOptionLstField(QString(), this)), m_role2(new widgets::eOptionLstField(QString(), this)),
      m_notes(lineEdit(this, "txtNotas"))
{
    setUpDialog(*this, "dlgPRelacion", QStringLiteral("Propiedades de relación"), true);
    // Starts with no kind chosen. The other lists stay empty until chooseKind runs, from the
    // user's choice or from a call in code.
    m_kind->setCurrentIndex(-1);
    m_other->setObjectName(QStringLiteral("cOtro"));
    m_type->setObjectName(QStringLiteral("cTipo"));
    m_role1->setObjectName(QStringLiteral("cRol1"));
    m_role2->setObjectName(QStringLiteral("cRol2"));
    auto* addParty = button(this, "KewlButtons3", QStringLiteral("Agregar"));
    auto* types = button(this, "KewlButtons4", QStringLiteral("Definir tipos de relaciones"));
    auto* accept = button(this, "KewlButtons1", QStringLiteral("&Aceptar"));
    auto* cancel = button(this, "KewlButtons2", QStringLiteral("&Cancelar"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    auto* grid = new QGridLayout;
    grid->addWidget(m_left, 0, 0, 1, 4);
    grid->addWidget(m_kind, 1, 0);
    grid->addWidget(m_other, 1, 1, 1, 2);
    grid->addWidget(addParty, 1, 3);
    grid->addWidget(label(this, "Label2", QStringLiteral("Tipo de relación:")), 2, 0);
    grid->addWidget(m_type, 2, 1, 1, 2);
    grid->addWidget(types, 2, 3);
    auto* roles = new QHBoxLayout;
    roles->addWidget(m_role1, 1);
    roles->addWidget(line);
    roles->addWidget(m_role2, 1);
    grid->addLayout(roles, 3, 0, 1, 4);
    grid->addWidget(label(this, "Label1", QStringLiteral("Notas:")), 4, 0);
    grid->addWidget(m_notes, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(accept);
    bottom->addWidget(cancel);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(820, 390);

    // activated is sent only when the user picks a row, so the setCurrentIndex inside chooseKind
    // does not call chooseKind again.
    connect(m_kind, &QComboBox::activated, this, &dlgPRelacion::chooseKind);
    connect(m_other, &widgets::eOptionLstField::Change, this, &dlgPRelacion::otherPicked);
    connect(m_type, &widgets::eOptionLstField::Change, this, &dlgPRelacion::typePicked);
    connect(addParty, &QPushButton::clicked, this, &dlgPRelacion::addParty);
    connect(types, &QPushButton::clicked, this, &dlgPRelacion::defineTypes);
    // The dialog closes only when the relation was stored; a refused check or a failed store
    // leaves it open with its entries.
    connect(accept, &QPushButton::clicked, this, [this] {
        if (OkButton())
            QDialog::done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &dlgPRelacion::reject);
}

// Row 0 is the person. Any other row counts as organisation, including -1 while nothing is chosen.
bool dlgPRelacion::otherIsPerson() const
{
    return m_kind->currentIndex() == 0;
}

// Makes a kind current and rebuilds what depends on it. ADOCnn and LeftType must be set by then,
// as the queries use them. Type and roles are cleared because they belonged to the former pair of
// kinds.
void dlgPRelacion::chooseKind(int index)
{
    m_kind->setCurrentIndex(index);
    m_role2->setCaption(QString());
    m_type->Clear();
    m_role1->Clear();
    m_role2->Clear();
    fillOthers();
    fillTypes();
}

void dlgPRelacion::fillOthers()
{
    if (otherIsPerson())
        FillOptionList(ADOCnn, m_other,
                       QStringLiteral("Select Sys_PK, Nombre, Apellido1, Apellido2 From Persona Order By Apellido1, "
                                      "Apellido2, Nombre"),
                       QStringLiteral("Apellido1"), QStringLiteral("Sys_PK"), QStringLiteral("Apellido2"),
                       QStringLiteral("Nombre"), false);
    else
        FillOptionList(ADOCnn, m_other, QStringLiteral("Select Sys_PK, Nombre From Organizacion Order By Nombre"),
                       QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
}

void dlgPRelacion::fillTypes()
{
    // The order of the two parties does not matter: a person on the left with an organisation, or
    // the reverse, both give cPersonaOrganizacion. Equal kinds give the type for that kind.
    const int pair = otherIsPerson() ? (LeftType == cPersona ? cPersonaPersona : cPersonaOrganizacion)
                                     : (LeftType == cPersona ? cPersonaOrganizacion : cOrganizacionOrganizacion);
    const QString sql = QStringLiteral("Select Sys_PK, Descripcion From TpRelacion Where MTipo=%1 Order By Descripcion");
    FillOptionList(ADOCnn, m_type, sql.arg(pair), QStringLiteral("Descripcion"), QStringLiteral("Sys_PK"), {}, {},
                   false);
    // The types that fit any pair are added after those of this pair, so each group is sorted by
    // description within itself.
    FillOptionList(ADOCnn, m_type, sql.arg(int(cCualquiera)), QStringLiteral("Descripcion"), QStringLiteral("Sys_PK"),
                   {}, {}, true);
}

// Calls otherPicked itself, so the caption is right without depending on a Change signal from a
// selection made in code.
void dlgPRelacion::chooseOther(qint32 key)
{
    m_other->setSelectedKey(key);
    otherPicked();
}

void dlgPRelacion::otherPicked()
{
    m_role2->setCaption(QStringLiteral("Rol de ") + m_other->List()->currentText() + QStringLiteral(":"));
}

void dlgPRelacion::chooseType(qint32 key)
{
    m_type->setSelectedKey(key);
    typePicked();
}

// Loads the roles of the chosen type for both sides: m_role1 for the left party, m_role2 for the
// other. Each list takes only roles flagged for the kind of its party.
void dlgPRelacion::typePicked()
{
    const qint32 type = m_type->SelectedKey();
    const QString sql = QStringLiteral("Select Sys_PK, Nombre From MDRol Where %1<>0 And ITpRelacion=%2");
    const QString persons = QStringLiteral("bPersonas");
    const QString orgs = QStringLiteral("bOrganizaciones");
    FillOptionList(ADOCnn, m_role1, sql.arg(LeftType != cPersona ? orgs : persons).arg(type),
                   QStringLiteral("Nombre"), QStringLiteral("Sys_PK"), {}, {}, false);
    FillOptionList(ADOCnn, m_role2, sql.arg(otherIsPerson() ? persons : orgs).arg(type), QStringLiteral("Nombre"),
                   QStringLiteral("Sys_PK"), {}, {}, false);
    // True when exactly one side is a person: a left person with an organisation gives false !=
    // true. Then the first role on each side is preselected; between two parties of the same kind
    // the user must choose, as the roles tell who is who.
    const bool personWithOrg = otherIsPerson() != (LeftType == cPersona);
    if (personWithOrg) {
        for (widgets::eOptionLstField* role : {m_role1, m_role2})
            if (role->model()->rowCount() > 0)
                role->setSelectedKey(role->model()->keyAt(0));
    }
}

// Opens the editor for a new party of the chosen kind and selects the result. The list is read
// again before the selection, since the new row is not in it yet; a cancelled editor gives no key
// above 0 and changes nothing.
void dlgPRelacion::addParty()
{
    Clientdesk* facade = currentFacade();
    if (!facade)
        return;
    const QVariant made = otherIsPerson() ? facade->dlgPersona_BySysPK(0, 0) : facade->dlgOrganizacion_BySysPK(0, 0);
    if (made.toInt() > 0) {
        fillOthers();
        chooseOther(made.toInt());
    }
}

void dlgPRelacion::defineTypes()
{
    Clientdesk* facade = currentFacade();
    if (!facade)
        return;
    facade->EditTRelaciones();
    // Remembered before fillTypes rebuilds the list, so the user's choice can be put back
    // afterwards.
    const qint32 chosen = m_type->SelectedKey();
    fillTypes();
    m_type->setSelectedKey(chosen);
}

// Always answers false, so that a check can show its message and fail in one return statement. The
// focus moves after the message box has closed, so it ends on the field to correct.
bool dlgPRelacion::refuse(const QString& text, QWidget* focus)
{
    say(this, text);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

QString dlgPRelacion::partyMessage() const
{
    return QStringLiteral("Debe seleccionar la ")
           + (otherIsPerson() ? QStringLiteral("persona") : QStringLiteral("organizacion"))
           + QStringLiteral(" con la que se establece la relación");
}

bool dlgPRelacion::confirmSame(const QString& text)
{
    return ask(this, text + QStringLiteral("\r\n¿Confirma que desea continuar?"), false);
}

// Checks the four required choices in the order of the form and stops at the first one lacking.
// Then come the doubtful cases, which the user may confirm, and last the save.
bool dlgPRelacion::OkButton()
{
    if (m_other->SelectedKey() < 1)
        return refuse(partyMessage(), m_other);
    if (m_type->SelectedKey() < 1)
        return refuse(QStringLiteral("Seleccione el tipo de relación"), m_type);
    if (m_role1->SelectedKey() < 1)
        return refuse(QStringLiteral("Indique el rol"), m_role1);
    if (m_role2->SelectedKey() < 1)
        return refuse(QStringLiteral("Indique el rol"), m_role2);
    // Keys can be compared only within one kind: person 5 and organisation 5 are rows of different
    // tables, and their roles come from different lists.
    const bool sameKind = otherIsPerson() == (LeftType == cPersona);
    if (sameKind) {
        if (m_other->SelectedKey() == LeftPK && !confirmSame(QStringLiteral("Está por construir una relación circular")))
            return false;
        // With a single role in the list both sides can only have that one, so the question is
        // asked from two roles on.
        if (m_role1->SelectedKey() == m_role2->SelectedKey() && m_role1->model()->rowCount() > 1
            && !confirmSame(otherIsPerson() ? QStringLiteral("El rol asignado a ambas personas es el mismo.")
                                            : QStringLiteral("El rol asignado a ambas organizaciones es el mismo.")))
            return false;
    }
    return save();
}

// Picks the relation class for the pair of kinds, points its references at the chosen rows and
// stores it. The parties and roles go through common pointers, so the code after the branches is
// the same for the three classes.
bool dlgPRelacion::save()
{
    if (!ADOCnn)
        return refuse(partyMessage(), m_other);
    const bool leftPerson = LeftType == cPersona;
    const bool otherPerson = otherIsPerson();
    std::unique_ptr<clientbase::RelationEntity> relation;
    // These point into the relation object, which owns what they refer to. Moving the unique_ptr
    // does not move the object, so they stay valid while relation lives.
    seatbase::SeatReference* leftRef = nullptr;
    seatbase::SeatReference* otherRef = nullptr;
    clientbase::MDRol* leftRole = nullptr;
    clientbase::MDRol* otherRole = nullptr;
    if (leftPerson && otherPerson) {
        auto r = std::make_unique<clientbase::R_P2P>();
        r->setADOCnn(ADOCnn);
        r->AddNew();
        // Between equals the left party takes side 1 and the other side 2, each with the role of
        // its own side.
        leftRef = r->IPersona1(), otherRef = r->IPersona2(), leftRole = r->RolPersona1(), otherRole = r->RolPersona2();
        relation = std::move(r);
    } else if (!leftPerson && !otherPerson) {
        auto r = std::make_unique<clientbase::R_O2O>();
        r->setADOCnn(ADOCnn);
        r->AddNew();
        leftRef = r->IOrganizacion1(), otherRef = r->IOrganizacion2();
        leftRole = r->RolOrganizacion1(), otherRole = r->RolOrganizacion2();
        relation = std::move(r);
    } else {
        auto r = std::make_unique<clientbase::R_P2O>();
        r->setADOCnn(ADOCnn);
        r->AddNew();
        // In this class the place follows from the kind, not from left or right, so the left party
        // goes to whichever reference fits it. The cast gives both branches of the conditional one
        // common type.
        leftRef = leftPerson ? static_cast<seatbase::SeatReference*>(r->IPersona()) : r->IOrganizacion();
        otherRef = leftPerson ? static_cast<seatbase::SeatReference*>(r->IOrganizacion()) : r->IPersona();
        leftRole = leftPerson ? r->RolPersona() : r->RolOrganizacion();
        otherRole = leftPerson ? r->RolOrganizacion() : r->RolPersona();
        relation = std::move(r);
    }
    relation->setCaduca(false);
    relation->setVigente(true);
    relation->setNotas(m_notes->text());

    // Each reference pointed at its row; one that no longer loads refuses
    // the save with its field's message.
    const auto pointParty = [this](seatbase::SeatReference* ref, qint64 key) {
        // Besides a successful load, the key is compared, so a reference that ends up on another
        // row is refused as well.
        return ref && ref->LoadFromADOConnection(key, QString(), ADOCnn, 1) && ref->Sys_PK() == key;
    };
    const auto point = [this](datacore::DataObject* ref, qint64 key) {
        return ref && ref->LoadFromADOConnection(key, QString(), ADOCnn, 1) && ref->Sys_PK() == key;
    };
    // The references are checked before Update, so a party, type or role deleted while the dialog
    // was open is reported at its own field and nothing is stored.
    if (!pointParty(leftRef, LeftPK) || !pointParty(otherRef, m_other->SelectedKey()))
        return refuse(partyMessage(), m_other);
    if (!point(relation->ITipo(), m_type->SelectedKey()))
        return refuse(QStringLiteral("Seleccione el tipo de relación"), m_type);
    if (!point(leftRole, m_role1->SelectedKey()))
        return refuse(QStringLiteral("Indique el rol"), m_role1);
    if (!point(otherRole, m_role2->SelectedKey()))
        return refuse(QStringLiteral("Indique el rol"), m_role2);
    if (!relation->Update()) {
        say(this, QStringLiteral("Error\r\n") + relation->lastErrDescrip + QStringLiteral("\r\n")
                      + ADOCnn->lastErrorText());
        return false;
    }
    // Tells the opener that the relation exists; reject sets it to false on the way out through
    // cancelling.
    cResult = true;
    return true;
}

void dlgPRelacion::reject()
{
    cResult = false;
    QDialog::done(QDialog::Rejected);
}

} // namespace clientdesk
