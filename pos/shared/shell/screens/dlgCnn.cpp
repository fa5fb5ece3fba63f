/*
 * Lets the user pick a connection and hands it to the application object before OpenConnections
 * runs. Two panels, the list and the password prompt, take turns on screen: CargarConexiones tries
 * the file, PedirContrasena swaps the panels when the password is refused, and accepting a new
 * password leads back to another load. A chosen row ends in Conectar, which releases the close
 * lock, gives back the focus switch and closes the window. The entries in m_list come from the
 * registry, so the list is emptied before the registry is replaced or destroyed.
 */
#include "pos/shared/shell/screens/dlgCnn.h"

#include "pos/shared/shell/screens/PosApplication.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

const QString Application = QStringLiteral("Tolvena");
// This text and the next are compared with the registry's LastError to choose the reaction. They
// must match it to the letter, accents included, or the typed password is not tried.
const QString TamperedFile = QStringLiteral("No se encontró ninguna contraseña en el archivo");
const QString WrongOpeningPassword = QStringLiteral("La contraseña de apertura no corresponde con el archivo");


} // namespace

dlgCnn::dlgCnn(PosApplication& app, QWidget* parent) : QWidget(parent, kScreenWindow), m_app(app)
{
    setObjectName(QStringLiteral("dlgCnn"));
    setWindowTitle(QStringLiteral("Conectar"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Bk"));
    m_background->setStyleSheet(QStringLiteral("background-color: #1f3b5a;"));

    m_listPanel = new widgets::FramedPanel(QStringLiteral("Conectar"), this);
    m_listPanel->setObjectName(QStringLiteral("eR"));
    m_listPanel->setAutoFillBackground(true);
    auto* list = new QVBoxLayout(m_listPanel->body());
    auto* label1 = new QLabel(QStringLiteral("Seleccione la conexión a utilizar"), m_listPanel->body());
    label1->setObjectName(QStringLiteral("Label1"));
    m_lvw = new QTreeWidget(m_listPanel->body());
    m_lvw->setObjectName(QStringLiteral("lvw"));
    m_lvw->setHeaderLabels({QStringLiteral("Conexiones disponibles")});
    m_lvw->setRootIsDecorated(false);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree stays hidden and the connect button disabled until CargarConexiones has added a
    // row; until then the label below stands in its place.
    m_lvw->hide();
    m_none = new QLabel(QStringLiteral("No hay ninguna conexión disponible para esta aplicación."),
                        m_listPanel->body());
    m_none->setObjectName(QStringLiteral("Label3"));
    m_none->setWordWrap(true);
    m_connect = namedButton(m_listPanel->body(), "cmdConnect", QStringLiteral("Co&nectar"));
    m_connect->setEnabled(false);
    m_exit = namedButton(m_listPanel->body(), "cmdCancel", QStringLiteral("&Salir"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_connect);
    listButtons->addWidget(m_exit);
    list->addWidget(label1);
    list->addWidget(m_lvw);
    list->addWidget(m_none);
    list->addLayout(listButtons);
    m_listPanel->resize(420, 360);

    m_passwordPanel = new widgets::FramedPanel(QStringLiteral("Administrador de conexiones"), this);
    m_passwordPanel->setObjectName(QStringLiteral("eR2"));
    m_passwordPanel->setAutoFillBackground(true);
    auto* pwd = new QVBoxLayout(m_passwordPanel->body());
    auto* label2 = new QLabel(QStringLiteral("Ingrese la contraseña del administrador de conexiones:"),
                              m_passwordPanel->body());
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    m_pwd = new QLineEdit(m_passwordPanel->body());
    m_pwd->setObjectName(QStringLiteral("txtPWD"));
    m_pwd->setEchoMode(QLineEdit::Password);
    maskWithStars(m_pwd);
    m_ok = namedButton(m_passwordPanel->body(), "btnOK", QStringLiteral("&Aceptar"));
    m_cancelPassword = namedButton(m_passwordPanel->body(), "btnCancelar", QStringLiteral("&Cancelar"));
    auto* pwdButtons = new QHBoxLayout;
    pwdButtons->addWidget(m_ok);
    pwdButtons->addWidget(m_cancelPassword);
    pwd->addWidget(label2);
    pwd->addWidget(m_pwd);
    pwd->addLayout(pwdButtons);
    m_passwordPanel->resize(420, 200);
    m_passwordPanel->hide();

    connect(m_connect, &QPushButton::clicked, this, &dlgCnn::Conectar);
    connect(m_lvw, &QTreeWidget::itemDoubleClicked, this, [this] { Conectar(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { ConfirmarSalida(); });
    connect(m_cancelPassword, &QPushButton::clicked, this, [this] { ConfirmarSalida(); });
    connect(m_ok, &QPushButton::clicked, this, &dlgCnn::confirmPassword);

    // Load.
    m_savedFocusSwitch = m_app.gKeepCommandFocus;
    m_app.gKeepCommandFocus = false;
    m_closeLock = true;
    m_app.SetKeyboardTarget(nullptr, false);
    resize(800, 600);
}

dlgCnn::~dlgCnn()
{
    wipe(m_typedPassword);
    // The child widgets are destroyed only after this body has run, so the box can still be
    // cleared here.
    m_pwd->clear();
    m_list.clear();
    m_registry.reset();
    restoreFocusSwitch();
}

void dlgCnn::restoreFocusSwitch()
{
    // Conectar restores the switch before the next form opens, and the destructor comes by later.
    // Without this flag that second call would overwrite the next form's switch and drop its
    // keyboard target.
    if (m_restored)
        return;
    m_restored = true;
    m_app.gKeepCommandFocus = m_savedFocusSwitch;
    m_app.SetKeyboardTarget(nullptr, false);
}

void dlgCnn::MostrarListaConexiones()
{
    // The panels are set before loading because the load may itself end in PedirContrasena, whose
    // choice of panel has to be the last one.
    m_passwordPanel->hide();
    m_listPanel->show();
    CargarConexiones();
}

bool dlgCnn::CargarConexiones()
{
    m_list.clear();
    m_registry = std::make_unique<connreg::ConnectionRegistry>();
    m_app.SetKeyboardTarget(m_lvw, false);
    m_lvw->clear();
    // The registry is new and has no password yet, so a protected file fails this first attempt.
    // The error text then decides whether a second attempt is made with the typed password.
    if (!m_registry->LoadFile(m_app.gConnectionFile())) {
        const QString error = m_registry->LastError();
        if (error == TamperedFile) {
            ui::msgBox(this,
                       QStringLiteral("(") + error + QStringLiteral(")\r\n")
                           + QStringLiteral("Este error ocurre si el archivo xml ha sido modificado manualmente, esto "
                                            "provoca que la firma Hash asociada no corresponda inutilizando "
                                            "completamente el archivo."),
                       ui::Icon::None, ui::Buttons::Ok);
        } else if (error == WrongOpeningPassword) {
            // The registry overwrites the password it was given when it loads.
            m_registry->SetOpeningPassword(m_typedPassword);
            wipe(m_typedPassword);
            if (!m_registry->LoadFile(m_app.gConnectionFile())) {
                ui::msgBox(this,
                           QStringLiteral("La contraseña no es válida u ocurrió un error al recuperar información del "
                                          "archivo de conexiones"),
                           ui::Icon::Warning, ui::Buttons::Ok);
                // The typed password is already wiped here, so the user has to enter it again;
                // confirmPassword then starts a complete new load.
                PedirContrasena();
                return false;
            }
        }
    }
    // Also covers the paths on which the typed password was not needed, so that it does not
    // outlive the load.
    wipe(m_typedPassword);
    m_list = m_registry->GetConnections(Application);
    const QString wanted = m_app.gCmdConnection().toLower();
    for (const connreg::ConnectionEntry* entry : m_list) {
        auto* item = new QTreeWidgetItem(m_lvw);
        // The row carries the plain name as data because its text may have a suffix: "Caja" can be
        // displayed as "Caja - [Predeterminada]" and is still looked up as "Caja".
        item->setData(0, Qt::UserRole, entry->Name());
        item->setText(0, entry->Default() ? entry->Name() + QStringLiteral(" - [Predeterminada]") : entry->Name());
        item->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
        // Each row is selected as it is added. An automatic connect therefore finds the matching
        // row selected when Conectar reads the selection; without one, the last row ends up
        // selected.
        m_lvw->setCurrentItem(item);
        item->setSelected(true);
        // Both names are in lower case here, so "CAJA1" on the command line matches an entry
        // called "Caja1".
        if (m_app.gAutoLogIn() && entry->Name().toLower() == wanted) {
            Conectar();
            // Conectar may have closed the window by now, so no further rows are added and the
            // caller is told that loading stopped.
            return false;
        }
    }
    if (m_lvw->topLevelItemCount() > 0) {
        m_lvw->show();
        m_none->hide();
        m_connect->setEnabled(true);
    }
    return true;
}

void dlgCnn::PedirContrasena()
{
    m_listPanel->hide();
    m_passwordPanel->show();
    // The true marks a password box, unlike the false passed for the list.
    m_app.SetKeyboardTarget(m_pwd, true);
    m_pwd->setFocus(Qt::OtherFocusReason);
}

void dlgCnn::confirmPassword()
{
    m_typedPassword = m_pwd->text();
    // The box is emptied as soon as its text is taken; from here the member holds the only copy
    // this class keeps, until CargarConexiones wipes it.
    m_pwd->clear();
    MostrarListaConexiones();
}

void dlgCnn::Conectar()
{
    const QList<QTreeWidgetItem*> selected = m_lvw->selectedItems();
    if (selected.isEmpty())
        return;
    // Cleared before the lookup, so that a failed lookup does not leave an earlier choice in the
    // application object.
    m_app.clearConnectionEntry();
    const connreg::ConnectionEntry* entry =
        connreg::ConnectionRegistry::GetEntryByName(m_list, selected.first()->data(0, Qt::UserRole).toString());
    if (!entry) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener la conexión."), ui::Icon::Critical, ui::Buttons::Ok);
        return;
    }
    m_app.setConnectionEntry(entry->Name(), entry->connectionInfo());
    // closeEvent ignores the close() below while the lock is on. Closing comes last because the
    // window is set to delete itself on close.
    m_closeLock = false;
    hide();
    // The chooser is done: the next form takes the focus switch as the
    // chooser found it.
    restoreFocusSwitch();
    m_app.OpenConnections();
    close();
}

bool dlgCnn::ConfirmarSalida()
{
    // Any answer other than No counts as consent. The lock must go before close(), and the window
    // still exists for the calls after it because Qt defers the deletion to the event loop.
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea salir del programa?"), ui::Icon::Question,
                   ui::Buttons::YesNo)
        == ui::Answer::No)
        return false;
    m_closeLock = false;
    close();
    m_app.TerminarAplicacion();
    return true;
}

void dlgCnn::closeEvent(QCloseEvent* event)
{
    // Refuses every close, including the window's own close box, until Conectar or ConfirmarSalida
    // has released the lock.
    if (m_closeLock)
        event->ignore();
    else
        event->accept();
}

void dlgCnn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(0, 0, width(), height());
    // The hidden panel is moved as well, so it is already centred when it appears. In a window 800
    // wide a panel of 420 starts at x = 190.
    for (QWidget* panel : {static_cast<QWidget*>(m_listPanel), static_cast<QWidget*>(m_passwordPanel)})
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
}

} // namespace pos
