/*
 * Lets the person set up a customer display and its serial line in two dialogs, both backed by the
 * application's NodeVars. dlgDisplay loads the stored values into its fields, and from then on the
 * fields are the working copy: Aceptar validates and stores them, while Probar sends them to the
 * device and asks what can be seen. Puerto opens dlgPuerto, which loads and saves the line
 * settings by itself. The two dialogs and the device are tied together by one device name, so that
 * name must be the same wherever it is passed.
 */
#include "pos/shared/devices/screens/dlgDisplay.h"

#include "pos/shared/devices/PoleDisplay.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace pos {

namespace {

const QString Application = QStringLiteral("Tolvena");
const QString Section = QStringLiteral("POSVAR");
// Both the name given to the device and the one dlgPuerto loads and saves the line settings under.
const QString Device = QStringLiteral("Display");

// The whole text as a whole number within [low, high].
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    // toInt gives 0 for text it cannot read, so ok is what tells a typed "0" from a failure. " 20
    // " gives 20, while "27,64" is no whole number and gives nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}


// Builds a named list with the current value selected. If current is not among the items, the
// first item stays selected, so a value that must survive has to be in items beforehand.
QComboBox* choices(QWidget* parent, const char* name, const QStringList& items, const QString& current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    const int index = box->findText(current);
    if (index >= 0)
        box->setCurrentIndex(index);
    return box;
}

} // namespace

dlgPuerto::dlgPuerto(PosApplication& app, const QString& device, QWidget* parent)
    : QDialog(parent), m_app(app), m_device(device)
{
    setObjectName(QStringLiteral("dlgPuerto"));
    setWindowTitle(QStringLiteral("Configuración del puerto"));
    const SerialLineSettings line = SerialLineSettings::load(*m_app.NodeVars(), m_device);
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    // A stored port that the system does not list now, such as an unplugged adapter, is added in
    // front. Otherwise opening and accepting the dialog would replace it with another port.
    if (!line.port.isEmpty() && !ports.contains(line.port))
        ports.prepend(line.port);
    m_port = choices(this, "cmbPuerto", ports, line.port);
    // Lets a port be typed that is not in the list, which is also the way to enter one when the
    // list is empty.
    m_port->setEditable(true);
    m_speed = choices(this, "cmbVelocidad",
                      {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                       QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                       QStringLiteral("115200")},
                      QString::number(line.baudRate));
    m_bits = choices(this, "cmbBits", {QStringLiteral("7"), QStringLiteral("8")}, QString::number(line.dataBits));
    m_parity = choices(this, "cmbParidad",
                       {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("O"), QStringLiteral("S"),
                        QStringLiteral("M")},
                       line.parity);
    m_stop = choices(this, "cmbParada", {QStringLiteral("1"), QStringLiteral("2")}, QString::number(line.stopBits));
    auto* form = new QFormLayout(this);
    form->addRow(rowCaption(QStringLiteral("Puerto:"), this), m_port);
    form->addRow(rowCaption(QStringLiteral("Velocidad:"), this), m_speed);
    form->addRow(rowCaption(QStringLiteral("Bits de datos:"), this), m_bits);
    form->addRow(rowCaption(QStringLiteral("Paridad:"), this), m_parity);
    form->addRow(rowCaption(QStringLiteral("Bits de parada:"), this), m_stop);
    auto* accept = namedButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(accept, &QPushButton::clicked, this, &dlgPuerto::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The port may have been typed, so it is trimmed. The numbers come from lists that cannot be
// edited and hold digits only, so their toInt calls need no check.
void dlgPuerto::Aceptar()
{
    SerialLineSettings line;
    line.port = m_port->currentText().trimmed();
    line.baudRate = m_speed->currentText().toInt();
    line.dataBits = m_bits->currentText().toInt();
    line.parity = m_parity->currentText();
    line.stopBits = m_stop->currentText().toInt();
    line.save(*m_app.NodeVars(), m_device);
    accept();
}

dlgDisplay::dlgDisplay(PosApplication& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("dlgDisplay"));
    setWindowTitle(QStringLiteral("Configuración del Display"));
    // May be null; the places that use the device test it first, and without one the dialog still
    // edits and stores the settings.
    m_device = m_app.newPoleDevice();

    auto* layout = new QVBoxLayout(this);
    // The buttons' captions and the notes read on one line each.
    setMinimumWidth(fontMetrics().averageCharWidth() * 100);
    m_enable = new QCheckBox(QStringLiteral("Pole Display conectado a la PC"), this);
    m_enable->setObjectName(QStringLiteral("chkEnable"));
    layout->addWidget(m_enable);

    auto* codes = new QGroupBox(QStringLiteral("CÓDIGOS"), this);
    codes->setObjectName(QStringLiteral("frmCodigos"));
    auto* form = new QFormLayout(codes);
    const auto field = [codes, form](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(codes);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumHeight(widgets::kTouchSize);
        form->addRow(rowCaption(caption, codes), edit);
        return edit;
    };
    m_init = field("dxInit", QStringLiteral("Inicialización"));
    m_clear = field("dxClear", QStringLiteral("Limpiar"));
    m_secondLine = field("dxSecondLine", QStringLiteral("Segunda linea"));
    m_columns = field("dxCol", QStringLiteral("# de columnas"));
    m_lines = field("dxLine", QStringLiteral("# de Lineas"));
    m_welcome = field("dxInitSales", QStringLiteral("Inicio de ventana"));
    m_end = field("dxEndSales", QStringLiteral("Fin de la venta"));
    layout->addWidget(codes);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(m_info);
    auto* warning = new QLabel(QStringLiteral("Si no tiene un Display conectado a la PC, no configure este módulo podría "
                                              "disminuir el desempeño del sistema."),
                               this);
    warning->setObjectName(QStringLiteral("lblAdvertencia"));
    warning->setWordWrap(true);
    layout->addWidget(warning);

    auto* port = namedButton(this, "cmdPuerto", QStringLiteral("Configuración del puerto serial"));
    auto* test = namedButton(this, "cmdTest", QStringLiteral("Probar configuración"));
    auto* accept = namedButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(port), static_cast<QWidget*>(test), static_cast<QWidget*>(accept),
                       static_cast<QWidget*>(cancel)})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // clicked answers the person and not setChecked, so CargarDisplay has to call HabilitarCampos
    // itself after it sets the box.
    connect(m_enable, &QCheckBox::clicked, this, [this] { HabilitarCampos(m_enable->isChecked()); });
    connect(port, &QPushButton::clicked, this, &dlgDisplay::Puerto);
    connect(test, &QPushButton::clicked, this, [this] { Probar(); });
    connect(accept, &QPushButton::clicked, this, &dlgDisplay::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to the check box, the note and the seven fields, which must all
    // exist by then.
    CargarDisplay();
}

// Defined here and not in the header, where PoleDevice is only declared: the unique_ptr needs the
// complete type to delete it.
dlgDisplay::~dlgDisplay() = default;

void dlgDisplay::CargarDisplay()
{
    // Its three lines, each on a line of its own.
    m_info->setText(QStringLiteral("Valores decimales (ASCII) separados por comas\r"
                                   "ejemplo: ESC = 27 - Retorno de carro y avance de linea = 13,10\r"
                                   "estos valores dependen de su hardware.")
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    const settings::NodeVars& store = *m_app.NodeVars();
    m_enable->setChecked(store.GetNumber(Application, Section, QStringLiteral("PoleEnabled"), 0) != 0);
    HabilitarCampos(m_enable->isChecked());
    // These keys must match the ones GuardarDisplay writes, down to the capitals of
    // "QJClearValue".
    m_init->setText(PoleDisplay::setting(store, "QjInitValue", "27,64"));
    m_clear->setText(PoleDisplay::setting(store, "QJClearValue", "12"));
    m_secondLine->setText(PoleDisplay::setting(store, "QjSecondLineValue", "13,10"));
    m_columns->setText(PoleDisplay::setting(store, "QjColValue", "20"));
    m_lines->setText(PoleDisplay::setting(store, "QjLineValue", "2"));
    m_welcome->setText(PoleDisplay::setting(store, "QjMsgValue", "BIENVENIDO"));
    m_end->setText(PoleDisplay::setting(store, "QjMsgEndValue", "QORVIX"));
}

// Greys out the seven fields but leaves their text, so switching the display off and on again
// loses nothing that was typed.
void dlgDisplay::HabilitarCampos(bool on)
{
    for (QLineEdit* field : {m_init, m_clear, m_secondLine, m_columns, m_lines, m_welcome, m_end})
        field->setEnabled(on);
}

// With the box unticked nothing is checked, so a PC without a display can be accepted with empty
// fields. Otherwise the first blank field, in form order, is reported and given the focus, and the
// rest wait for the next attempt. Text of spaces alone counts as blank.
bool dlgDisplay::ValidarDisplay()
{
    if (!m_enable->isChecked())
        return true;
    const struct {
        QLineEdit* field;
        const char* message;
    } checks[] = {
        {m_init, "Introduzca la secuencia de inicialización"},
        {m_clear, "Introduzca la secuencia para limpiar el display"},
        {m_secondLine, "Introduzca la secuencia para avance de línea"},
        {m_columns, "Introduzca el número de columnas del display"},
        {m_lines, "Introduzca el número de lineas del display"},
        {m_welcome, "Introduzca el mensaje de bienvenida para cada venta"},
        {m_end, "Introduzca el mensaje al finalizar para cada venta"},
    };
    for (const auto& check : checks) {
        if (check.field->text().trimmed().isEmpty()) {
            ui::msgBox(this, QString::fromUtf8(check.message), ui::Icon::Information);
            check.field->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Writes the seven texts even when the display is switched off, so they are there again when it is
// switched back on.
void dlgDisplay::GuardarDisplay()
{
    settings::NodeVars& store = *m_app.NodeVars();
    const bool on = m_enable->isChecked();
    store.Set(Application, Section, QStringLiteral("PoleEnabled"), on ? QStringLiteral("1") : QStringLiteral("0"));
    const struct {
        const char* key;
        QLineEdit* field;
    } values[] = {
        {"QjInitValue", m_init},         {"QJClearValue", m_clear}, {"QjSecondLineValue", m_secondLine},
        {"QjColValue", m_columns},       {"QjLineValue", m_lines},  {"QjMsgValue", m_welcome},
        {"QjMsgEndValue", m_end},
    };
    for (const auto& value : values)
        store.Set(Application, Section, QString::fromLatin1(value.key), value.field->text());
    // Keeps the running application's flag in step with the value just stored.
    m_app.gPoleEnabled = on;
}

void dlgDisplay::Aceptar()
{
    if (!ValidarDisplay())
        return;
    GuardarDisplay();
    accept();
}

// dlgPuerto saves on its own Aceptar, so a changed port stays stored even if this dialog is
// cancelled afterwards.
void dlgDisplay::Puerto()
{
    if (m_device)
        m_device->setName(Device);
    dlgPuerto port(m_app, Device, this);
    ui::runDialog(port);
}

void dlgDisplay::send(const QByteArray& bytes)
{
    if (m_device)
        m_device->send(bytes);
}

// "12" gives the single byte 12, while "27,64" gives an empty array. "0" gives one zero byte,
// which is not empty, so callers can use isEmpty to tell whether there is a character. The cast
// through unsigned char keeps codes from 128 to 255 as the same byte where char is signed.
QByteArray dlgDisplay::clearCharacter() const
{
    const std::optional<int> code = wholeNumber(m_clear->text(), 0, 255);
    return code ? QByteArray(1, char(static_cast<unsigned char>(*code))) : QByteArray();
}

// Each step sends a sequence, asks what the display shows, and on a No names the field to look at
// and stops. The order matters: later steps build on codes that earlier ones have confirmed, first
// initialisation, then clearing, then the line advance, then the size.
bool dlgDisplay::Probar()
{
    const auto info = [this](const QString& text, ui::Icon icon = ui::Icon::Information) {
        ui::msgBox(this, text, icon);
    };
    if (!m_enable->isChecked()) {
        info(QStringLiteral("Active la configuración de la torreta para realizar la prueba"));
        return false;
    }
    // The dialog stays on screen while the test runs: hiding a modal
    // dialog would end its modal run.
    if (m_device)
        m_device->setName(Device);
    info(QStringLiteral("Observa la pantalla de su torreta para realizar la prueba"));

    // The text follows the initialisation codes in the same send, so a Yes vouches for the serial
    // line as well as for the codes.
    send(CodigosACadena(m_init->text()) + "Iniciado");
    if (!PreguntarSiNo(this, QStringLiteral("¿Se ve el siguiente texto en el display ?\r\nIniciado"))) {
        info(QStringLiteral("Revise los parámetros de Inicialización y de configuración del puerto o solicite soporte "
                            "técnico."));
        return false;
    }
    // Sends the whole clear field, so a sequence of several codes is tried here, unlike in the
    // size steps below that need a single character. "Iniciado" from the step before is what
    // should vanish.
    send(CodigosACadena(m_clear->text()));
    if (!PreguntarSiNo(this, QStringLiteral("¿El display se ve vacío?"))) {
        info(QStringLiteral("Revise el parámetro Limpiar y de configuración del puerto o solicite soporte técnico."));
        return false;
    }
    send("A" + CodigosACadena(m_secondLine->text()) + "B");
    if (!PreguntarSiNo(this, QStringLiteral("¿En la linea 1 se ve A y en la linea 2 se ve B?"))) {
        info(QStringLiteral("Revise el parámetro Siguiente Linea y de configuracióndel puerto o solicite soporte "
                            "técnico."));
        return false;
    }
    // A clear field of several codes is no single character: these steps
    // then send nothing.
    const QByteArray clear = clearCharacter();
    // With 20 columns, 19 spaces follow the clear character and N falls on column 20. The lower
    // bound of 1 keeps the number of spaces from going negative, and the upper one limits how much
    // a mistyped number can send. If the number is refused nothing is sent, but the question is
    // still asked.
    const std::optional<int> columns = wholeNumber(m_columns->text(), 1, 1000);
    if (!clear.isEmpty() && columns)
        send(clear + QByteArray(*columns - 1, ' ') + "N");
    if (!PreguntarSiNo(this, QStringLiteral("¿En Última Columna ve la letra N?"))) {
        info(QStringLiteral("Revise el parámetro # de Columnas y de configuración del puerto o solicite soporte "
                            "técnico."));
        return false;
    }
    // As with the columns, text that is no number in range skips the send and not the question.
    const std::optional<int> lines = wholeNumber(m_lines->text(), 0, 100);
    if (!clear.isEmpty() && lines)
        send(clear + CodigosACadena(m_secondLine->text()).repeated(*lines) + "M");
    if (!PreguntarSiNo(this, QStringLiteral("¿En Última Linea ve la letra M?"))) {
        info(QStringLiteral("Revise el parámetro # de Lineas y de configuración del puerto o solicite soporte técnico."),
             ui::Icon::None);
        return false;
    }
    // Takes the test's last letter off the display before success is reported.
    if (!clear.isEmpty())
        send(clear);
    info(QStringLiteral("La configuración se realizo correctamente."));
    return true;
}

} // namespace pos
