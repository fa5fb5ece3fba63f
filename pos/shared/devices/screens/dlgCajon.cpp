/*
 * Keeps how the cash drawer is opened as one string in the application's NodeVars: empty for no
 * drawer, a program's file name, or a typed command line. CargarOpcionesCajon turns that string
 * into a list position and entryChosen fits the other widgets to it; GuardarCajon goes the other
 * way. Positions 0 and 1 are fixed entries and the folder's programs follow from 2, an order the
 * loading and storing code both rely on. Aceptar and Probar validate before they store.
 */
#include "pos/shared/devices/screens/dlgCajon.h"

#include "pos/shared/devices/CashDrawer.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

dlgCajon::dlgCajon(PosApplication& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("dlgCajon"));
    setWindowTitle(QStringLiteral("Cajón de dinero"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Configuración de apertura del cajón"), this);
    title->setObjectName(QStringLiteral("Label1"));
    m_files = new QComboBox(this);
    m_files->setObjectName(QStringLiteral("dxFiles"));
    auto* commandCaption = new QLabel(QStringLiteral("Línea de comandos"), this);
    commandCaption->setObjectName(QStringLiteral("lblCommand"));
    m_command = new QLineEdit(this);
    m_command->setObjectName(QStringLiteral("dxCommand"));
    m_import = namedButton(this, "cmdImport", QStringLiteral("Importar disparadores"));
    m_test = namedButton(this, "cmdTest", QStringLiteral("Probar la apertura del cajón con el disparador seleccionado"));
    auto* accept = namedButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    layout->addWidget(title);
    layout->addWidget(m_files);
    layout->addWidget(commandCaption);
    layout->addWidget(m_command);
    layout->addWidget(m_import);
    layout->addWidget(m_test);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // activated is emitted when the person picks an entry, not when code calls setCurrentIndex, so
    // the methods that move the list themselves call entryChosen afterwards.
    connect(m_files, &QComboBox::activated, this, &dlgCajon::entryChosen);
    connect(m_import, &QPushButton::clicked, this, &dlgCajon::Importar);
    connect(m_test, &QPushButton::clicked, this, &dlgCajon::Probar);
    connect(accept, &QPushButton::clicked, this, &dlgCajon::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CargarOpcionesCajon();
}

QString dlgCajon::folder() const
{
    return drawer::folder(vqruntime::Folders::path(vqruntime::Folder::Program));
}

// Rebuilds the list and selects the stored choice. With abrir.sh and puerto.sh in the folder, a
// stored "puerto.sh" is found at position 3, while "abrir.sh -p 2" equals no entry as a whole and
// becomes a command line at position 1. A blank value leaves NoDrawer selected.
void dlgCajon::CargarOpcionesCajon()
{
    m_command->hide();
    m_files->clear();
    m_files->addItem(QStringLiteral("< Ningún cajón conectado al equipo >"));
    m_files->addItem(QStringLiteral("< Configuración por línea de comandos (AVANZADA) >"));
    m_files->addItems(drawer::programs(folder()));
    m_files->setCurrentIndex(NoDrawer);
    const QString value = drawer::stored(*m_app.NodeVars());
    const int found = m_files->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        m_files->setCurrentIndex(found);
    } else if (!value.trimmed().isEmpty()) {
        m_files->setCurrentIndex(CommandLine);
        m_command->setText(value);
    }
    entryChosen();
}

void dlgCajon::entryChosen()
{
    const int entry = m_files->currentIndex();
    m_test->setEnabled(entry != NoDrawer);
    m_command->setVisible(entry == CommandLine);
    // No member keeps this caption, so it is looked up by the object name given in the
    // constructor; the two names must stay equal.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("lblCommand")))
        caption->setVisible(entry == CommandLine);
}

bool dlgCajon::ValidarCajon()
{
    if (m_files->currentIndex() == CommandLine && m_command->text().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Introduzca la secuencia para la apertura del cajón"), ui::Icon::Information);
        return false;
    }
    return true;
}

// The list position alone decides what is kept: text left in the hidden command field is ignored
// while another entry is selected.
void dlgCajon::GuardarCajon()
{
    const int entry = m_files->currentIndex();
    QString value;
    if (entry == CommandLine)
        value = m_command->text();
    else if (entry > CommandLine)
        value = m_files->currentText();
    drawer::store(*m_app.NodeVars(), value);
}

void dlgCajon::Aceptar()
{
    if (!ValidarCajon())
        return;
    GuardarCajon();
    accept();
}

void dlgCajon::Importar()
{
    const QString chosen = ui::messages().openFile(this, QStringLiteral("Importar disparadores"), QString(),
                                                   QStringLiteral("Todos los archivos de programa (*)"));
    if (chosen.isEmpty())
        return;
    const QString target = QDir(folder()).filePath(QFileInfo(chosen).fileName());
    // QFile::copy does not create missing folders, so the folder has to exist first.
    QDir().mkpath(folder());
    QFile::copy(chosen, target);
    if (!QFileInfo(target).isFile()) {
        ui::msgBox(this, QStringLiteral("Error al intentar copiar el archivo hacia ") + target, ui::Icon::None);
        return;
    }
    // An opener must be runnable once it is in the folder.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    // The rebuilt list goes back to the stored choice, so an entry picked but not yet stored is
    // dropped.
    CargarOpcionesCajon();
}

void dlgCajon::Probar()
{
    if (!ValidarCajon())
        return;
    // AbrirCajon takes no argument, so the choice under test is stored before the call. After a
    // Yes it stays stored, even if the dialog is then cancelled.
    GuardarCajon();
    m_app.AbrirCajon();
    if (PreguntarSiNo(this, QStringLiteral("¿El cajón de efectivo se abrió correctamente?")))
        return;
    ui::msgBox(this,
               QStringLiteral("Verifique que el cajón está correctamente conectado, algunos cajones se abren a través "
                              "de una impresora de tickets, compruebe que la impresora está encendida y en línea.\r\n"
                              "\r\nPruebe otros disparadores o comuníquese con asistencia técnica para configurar el "
                              "dispositivo."),
               ui::Icon::None);
    // GuardarCajon reads the list, so the list moves to NoDrawer for a moment to store an empty
    // value. With puerto.sh at position 3 it goes 3, 0, 3.
    const int chosen = m_files->currentIndex();
    m_files->setCurrentIndex(NoDrawer);
    GuardarCajon();
    m_files->setCurrentIndex(chosen);
    entryChosen();
}

} // namespace pos
