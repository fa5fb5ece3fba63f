/*
 * Shows the workstation's settings in three tabs and writes them to the settings store and to the
 * running program when the user accepts. The constructor builds the controls, connects them and
 * loads the stored values, then the series lists, so the dialog is complete before it is shown.
 * Accepting validates first, then stores the page, printer and paper fields, then the stock switch
 * and the series; sub-dialogs run modally on top and work on the same store or application. The
 * flag Allert marks the mode in which a ticket series is required: while it is set, cancelling and
 * closing are refused, and only the validation clears it here.
 */
#include "pos/tillfront/config/dlgConfig.h"

#include "pos/shared/devices/CashDrawer.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/devices/screens/dlgCajon.h"
#include "pos/shared/devices/screens/dlgDisplay.h"
#include "pos/shared/printing/qt/QtPrinterSurface.h"
#include "pos/shared/dialogs/dlgPrinter.h"
#include "pos/tillfront/config/ConfigLogic.h"
#include "pos/tillfront/config/dlgOpcionesAdicionales.h"
#include "pos/tillfront/config/dlgReImpresion.h"
#include "pos/tillfront/config/dlgStTkt.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tillfront {

namespace {

// The application and section names under which this dialog reads and writes; the same texts have
// to be used for both, or a saved value would not come back.
const QString kApplication = QString::fromLatin1(settings::kSuiteApplication);
const QString kPosVar = QStringLiteral("POSVAR");
const QString kNodeVars = QStringLiteral("NodeVars");

// A button of a row of the dialog: as high as a finger, never stretched
// into the room the tabs leave.
widgets::TouchButton* rowButton(QWidget* parent, const char* name, const QString& caption,
                                QSizePolicy::Policy across = QSizePolicy::Preferred)
{
    widgets::TouchButton* button = pos::namedButton(parent, name, caption);
    // The fixed height keeps the layout from stretching the button; the width policy is left to
    // the caller, so a small "..." button can stay small beside a wide field.
    button->setSizePolicy(across, QSizePolicy::Fixed);
    return button;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // Labels whose text changes, or that must be found from outside, get an object name; the fixed
    // captions pass null.
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

void fill(QComboBox* list, const SeriesList& series)
{
    list->clear();
    // Each item shows the series code and carries the row's key as its data, which Aceptar later
    // stores.
    for (const SeriesEntry& entry : series)
        list->addItem(entry.code, entry.key);
    // A combo box selects its first item by itself when filled from empty. Undoing that keeps
    // "nothing chosen" visible, which ValidarSeries and Aceptar test for.
    list->setCurrentIndex(-1);
}

// The program folder's start page, for a page box left empty.
QString defaultPage()
{
    return QDir(vqruntime::Folders::path(vqruntime::Folder::Program)).filePath(QStringLiteral("HTML/Index.htm"));
}

} // namespace

// The application must already have its settings store and its sale logic, as both are used here
// without a test. It is held by reference and must outlive the dialog.
dlgConfig::dlgConfig(pos::PosApplication& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("dlgConfig"));
    setWindowTitle(QStringLiteral("Configuración del punto de venta"));
    auto* layout = new QVBoxLayout(this);
    // Wide enough for the page paths and the hardware captions side by side.
    setMinimumWidth(fontMetrics().averageCharWidth() * 90);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sTab"));
    layout->addWidget(m_tabs);

    // --- General
    auto* general = new QWidget(m_tabs);
    auto* g = new QGridLayout(general);
    g->addWidget(namedLabel(general, nullptr, QStringLiteral("Hardware conectado")), 0, 0, 1, 2);
    g->addWidget(namedLabel(general, nullptr, QStringLiteral("Cajón de efectivo (Cash drawer);")), 1, 0);
    m_drawerInfo = namedLabel(general, "lblInfoCajon", QStringLiteral("No hay ningún cajón conectado al equipo"));
    g->addWidget(m_drawerInfo, 1, 1);
    auto* drawer = rowButton(general, "cmdCajon", QStringLiteral("Configurar cajón"));
    auto* display = rowButton(general, "cmdDisplay", QStringLiteral("Pole Display (Torreta)"));
    g->addWidget(drawer, 2, 0);
    g->addWidget(display, 2, 1);
    g->addWidget(namedLabel(general, nullptr, QStringLiteral("Impresora de Tickets:")), 3, 0);
    // The default caption is put in first because the minimum width below is measured from it;
    // CargarValores then replaces it with the stored name.
    m_printer = new QLineEdit(QStringLiteral("< Impresora Predeterminada >"), general);
    m_printer->setObjectName(QStringLiteral("dxPrinter"));
    // The printer's name is read whole.
    m_printer->setMinimumWidth(m_printer->fontMetrics().horizontalAdvance(m_printer->text()) + 2 * widgets::kTouchSize);
    auto* printerButton = rowButton(general, "dxPrinterButton", QStringLiteral("..."), QSizePolicy::Fixed);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printer);
    printerRow->addWidget(printerButton);
    g->addLayout(printerRow, 3, 1);
    // The paper of the ticket printer, and of the PDF files kept when a
    // document cannot be printed.
    g->addWidget(namedLabel(general, nullptr, QStringLiteral("Papel:")), 4, 0);
    m_paper = new QComboBox(general);
    m_paper->setObjectName(QStringLiteral("cmbPapel"));
    // The item data is the setting's text, not the caption, so captions can be reworded without
    // making stored settings unreadable.
    m_paper->addItem(QStringLiteral("Rollo de 80 mm"), pos::paperSetting(pos::Paper::Roll80));
    m_paper->addItem(QStringLiteral("Rollo de 58 mm"), pos::paperSetting(pos::Paper::Roll58));
    m_paper->addItem(QStringLiteral("Hoja carta / A4"), pos::paperSetting(pos::Paper::A4));
    g->addWidget(m_paper, 4, 1);
    g->addWidget(namedLabel(general, nullptr, QStringLiteral("Conectado a:")), 5, 0);
    m_connection = new QLineEdit(general);
    m_connection->setObjectName(QStringLiteral("dxCnn"));
    g->addWidget(m_connection, 5, 1);
    // The empty last row takes the spare height, so the rows above stay together at the top.
    g->setRowStretch(6, 1);
    m_tabs->addTab(general, QStringLiteral("General"));

    // --- Contenido HTML
    auto* html = new QWidget(m_tabs);
    auto* h = new QVBoxLayout(html);
    h->addWidget(namedLabel(html, nullptr, QStringLiteral("Contenido HTML en la ventana principal")));
    // pageBox creates the edit field and hands it back through the pointer, so the member is set
    // only from here on.
    h->addWidget(pageBox(html, "dxURLHome", &m_urlHome));
    h->addWidget(namedLabel(html, nullptr, QStringLiteral("Contenido HTML en Comida rápida:")));
    h->addWidget(pageBox(html, "dxURLFastFood", &m_urlFastFood));
    h->addStretch();
    m_tabs->addTab(html, QStringLiteral("Contenido HTML"));

    // --- Avanzadas
    auto* advanced = new QWidget(m_tabs);
    auto* a = new QVBoxLayout(advanced);
    auto* options = rowButton(advanced, "btnOpcionesAdic", QStringLiteral("Opciones adicionales"));
    a->addWidget(options);
    a->addWidget(namedLabel(advanced, nullptr, QStringLiteral("Serie de folios para Tickets (ventas):")));
    m_ticketSeries = new QComboBox(advanced);
    m_ticketSeries->setObjectName(QStringLiteral("Combo1"));
    a->addWidget(m_ticketSeries);
    a->addWidget(namedLabel(advanced, nullptr, QStringLiteral("Serie de folios no fiscal para Devoluciones:")));
    m_returnSeries = new QComboBox(advanced);
    m_returnSeries->setObjectName(QStringLiteral("cmbSerieNotaCredito"));
    a->addWidget(m_returnSeries);
    auto* sections = rowButton(advanced, "cmdTicket", QStringLiteral("Configurar opciones de arqueo / corte"));
    a->addWidget(sections);
    m_noStock = new QCheckBox(QStringLiteral("Al procesar ventas No realizar movimientos de inventario"), advanced);
    m_noStock->setObjectName(QStringLiteral("Check1"));
    a->addWidget(m_noStock);
    auto* reprint = rowButton(advanced, "KewlButtons2", QStringLiteral("Re-impresión de arqueo/comprobantes"));
    auto* reload = rowButton(advanced, "KewlButtons1", QStringLiteral("Volver a cargar el script"));
    a->addWidget(reprint);
    a->addWidget(reload);
    a->addStretch();
    // This tab must stay third: showEvent opens it by its index, 2, when a ticket series is
    // required.
    m_tabs->addTab(advanced, QStringLiteral("Avanzadas"));

    auto* bottom = new QHBoxLayout;
    auto* version = namedLabel(this, "lblVersion", QString());
    bottom->addWidget(version, 1);
    auto* ok = rowButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = rowButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    for (widgets::TouchButton* button : {ok, cancel})
        button->setMinimumWidth(3 * widgets::kTouchSize);
    // Kept as a member so that showEvent can disable it.
    m_cancel = cancel;
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // The dialogs opened by the lambdas below live on the stack, so each ends with its own call
    // and nothing of it is left behind.
    connect(ok, &QPushButton::clicked, this, &dlgConfig::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgConfig::reject);
    connect(printerButton, &QPushButton::clicked, this, &dlgConfig::choosePrinter);
    connect(drawer, &QPushButton::clicked, this, &dlgConfig::configureDrawer);
    connect(display, &QPushButton::clicked, this, [this] {
        pos::dlgDisplay d(m_app, this);
        ui::runDialog(d);
    });
    connect(sections, &QPushButton::clicked, this, [this] {
        dlgStTkt d(*m_app.NodeVars(), this);
        ui::runDialog(d);
    });
    connect(options, &QPushButton::clicked, this, [this] {
        dlgOpcionesAdicionales d(*m_app.NodeVars(), this);
        ui::runDialog(d);
    });
    connect(reprint, &QPushButton::clicked, this, [this] {
        // The reprint starts from the series in use, not from the one picked in the list, which
        // takes effect only with Aceptar.
        dlgReImpresion d(m_app, m_app.gAppLogic()->Settings.gTicketSeries, this);
        ui::runDialog(d);
    });
    connect(reload, &QPushButton::clicked, this, &dlgConfig::reloadScript);

    // Load: the fields are set up before the dialog shows.
    version->setText(pos::versionText());
    // Values come before series, and both before the dialog can be shown or accepted: accepting
    // writes every field back, so a field not loaded would overwrite its stored value with a
    // blank.
    CargarValores();
    // The connection is only shown; the printer changes through its button.
    m_connection->setReadOnly(true);
    m_printer->setReadOnly(true);
    // Selects the series in use by their codes, so it needs the sale settings to be loaded
    // already.
    CargarSeries();
}

// Builds one row with an edit field, a button that empties it and one that chooses a file. The row
// belongs to the parent, and the field is returned through the box argument because the result is
// the row itself.
QWidget* dlgConfig::pageBox(QWidget* parent, const char* name, QLineEdit** box)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *box = new QLineEdit(row);
    (*box)->setObjectName(QString::fromLatin1(name));
    // The buttons take their names from the field: "dxURLHome" gives "dxURLHomeButton0" and
    // "dxURLHomeButton1".
    const QByteArray base(name);
    auto* clear = rowButton(row, (base + "Button0").constData(), QStringLiteral("X"), QSizePolicy::Fixed);
    auto* choose = rowButton(row, (base + "Button1").constData(), QStringLiteral("..."), QSizePolicy::Fixed);
    layout->addWidget(*box, 1);
    layout->addWidget(clear);
    layout->addWidget(choose);
    // The lambda copies this pointer. Capturing the box argument by reference would leave it
    // referring to a parameter that ends with this call.
    QLineEdit* target = *box;
    connect(clear, &QPushButton::clicked, target, &QLineEdit::clear);
    connect(choose, &QPushButton::clicked, this, [this, target] { target->setText(ElegirArchivo(this)); });
    return row;
}

void dlgConfig::showEvent(QShowEvent* event)
{
    // Series-required mode opens on the series and cannot be cancelled.
    if (!m_shownOnce) {
        // A dialog can be shown more than once, for example after being hidden; without this flag
        // the tab would jump back each time.
        m_shownOnce = true;
        if (Allert) {
            // Index 2 is the "Avanzadas" tab, which holds the series lists.
            m_tabs->setCurrentIndex(2);
            m_cancel->setEnabled(false);
        }
    }
    QDialog::showEvent(event);
}

void dlgConfig::closeEvent(QCloseEvent* event)
{
    // Covers the window's own close button, which does not go through the disabled cancel button.
    if (Allert) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void dlgConfig::reject()
{
    // The Escape key arrives here even with the cancel button disabled, so the mode has to be
    // tested again.
    if (Allert)
        return;
    QDialog::reject();
}

void dlgConfig::CargarValores()
{
    const settings::NodeVars& store = *m_app.NodeVars();
    m_urlHome->setText(store.Get(kApplication, kPosVar, QStringLiteral("URLHome"), QString()));
    m_urlFastFood->setText(store.Get(kApplication, kPosVar, QStringLiteral("URLFastFood"), QString()));
    // The same default text that the printer dialog uses, so an unset printer is shown and saved
    // back in the form that dialog knows.
    m_printer->setText(store.Get(kApplication, kPosVar, QStringLiteral("PRINTER"), pos::dlgPrinter::DefaultPrinter));
    // The stored text is turned into a paper and back before the search, so what is looked up is
    // one of the texts paperSetting produces. Should none match, findData gives -1 and max selects
    // item 0, the 80 mm roll.
    const pos::Paper paper = pos::paperFromSetting(store.Get(kApplication, kPosVar, QStringLiteral("PAPEL"),
                                                             pos::paperSetting(pos::Paper::Roll80)));
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(pos::paperSetting(paper))));
    m_connection->setText(m_app.gConnectionName());
    // An empty stored text means no drawer, and the label says so in words.
    const QString drawer = pos::drawer::stored(store);
    m_drawerInfo->setText(drawer.isEmpty() ? QStringLiteral("No hay ningún cajón conectado al equipo") : drawer);
    m_noStock->setChecked(m_app.gAppLogic()->Settings.gNoStockMoves);
}

void dlgConfig::CargarSeries()
{
    // Only active ticket series are offered. If the one in use has since been made inactive, the
    // list stays without a selection, and Aceptar then leaves the setting as it was.
    fill(m_ticketSeries, activeTicketSeries(m_app.DataAccess()));
    fill(m_returnSeries, returnSeries(m_app.DataAccess()));
    const pos::SaleSettings& current = m_app.gAppLogic()->Settings;
    SeleccionarPorTexto(m_ticketSeries, current.gTicketSeries);
    SeleccionarPorTexto(m_returnSeries, current.gReturnSeries);
}

void dlgConfig::SeleccionarPorTexto(QComboBox* list, const QString& text)
{
    // Compares exactly, case included, and takes the first match. Without a match the selection is
    // not touched, which after fill means none.
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

QString dlgConfig::ElegirArchivo(QWidget* parent)
{
    // A cancelled chooser gives "": the box is emptied.
    return ui::messages().openFile(parent, QString(), QString(),
                                   QStringLiteral("Archivos HTML (*.htm *.html);;Todos los archivos (*.*)"));
}

void dlgConfig::choosePrinter()
{
    pos::dlgPrinter d(m_app.installedPrinters(), this);
    ui::runDialog(d);
    // The name goes only into the field; it is stored with the other values when the user accepts,
    // so cancelling this dialog drops it.
    if (d.btnOK)
        m_printer->setText(d.DeviceName);
}

void dlgConfig::configureDrawer()
{
    pos::dlgCajon d(m_app, this);
    ui::runDialog(d);
    // Read again from the store whichever way the dialog was closed, so the label shows what is
    // kept there now.
    const QString drawer = pos::drawer::stored(*m_app.NodeVars());
    m_drawerInfo->setText(drawer.isEmpty() ? QStringLiteral("No hay ningún cajón conectado al PC") : drawer);
}

void dlgConfig::reloadScript()
{
    // A failure has shown its own message.
    if (m_app.InitScriptHost())
        ui::msgBox(this, QStringLiteral("La carga del script se hizo correctamente."), ui::Icon::Information);
}

// Returns true when the values may be saved. On false nothing has been stored, and the dialog
// stays open except when the user chose to leave the program.
bool dlgConfig::ValidarSeries()
{
    if (Allert) {
        // Tested only in the required mode; opened normally, the dialog can be accepted without a
        // ticket series and keeps the previous one.
        if (m_ticketSeries->currentText().trimmed().isEmpty()) {
            const ui::Answer answer = ui::msgBox(
                this,
                QStringLiteral("Debe seleccionar una serie para la creación de tickets. Presione el botón Aceptar para "
                               "corregir el problema o presione Cerrar para salir del punto de venta."),
                ui::Icon::Warning, ui::Buttons::OkCancel);
            // Ok keeps the dialog open so that a series can be chosen; the other answer leaves the
            // program.
            if (answer == ui::Answer::Ok)
                return false;
            // Cleared first, because closeEvent refuses to close while it is set. The base class
            // is called directly, and the application is ended only after the dialog has been
            // rejected. The false that follows stops Aceptar from saving.
            Allert = false;
            QDialog::reject();
            m_app.TerminarAplicacion();
            return false;
        }
    }
    // A return series is optional: the user may go on without one, but has to say so each time the
    // dialog is accepted with none selected.
    if (m_returnSeries->currentIndex() < 0) {
        const ui::Answer answer = ui::msgBox(
            this,
            QStringLiteral("Aún no ha seleccioando una serie no fiscal para devoluciones. Puede agregar una nueva serie "
                           "para devoluciones (nota de crédito) desde el panel de control del BackOffice y marcarla como "
                           "no fiscal. ¿Desea continuar sin configurar este valor?"),
            ui::Icon::Question, ui::Buttons::YesNo);
        if (answer != ui::Answer::Yes)
            return false;
    }
    // Series-required mode ends only once the whole check passed: a "No" to
    // the question above must not leave a dialog that closes without a
    // ticket series.
    Allert = false;
    return true;
}

void dlgConfig::GuardarValores()
{
    settings::NodeVars& store = *m_app.NodeVars();
    // These two members hold the pages in effect after accepting, so the caller can read them once
    // the dialog has closed.
    CurrentUrlHome = m_urlHome->text();
    CurrentUrlFastFood = m_urlFastFood->text();
    // Stored exactly as typed, before the default is filled in. An empty box is stored as "",
    // while CurrentUrlHome becomes the start page, so the default is worked out from the program
    // folder each time and not fixed in the store.
    store.Set(kApplication, kPosVar, QStringLiteral("URLHome"), CurrentUrlHome);
    store.Set(kApplication, kPosVar, QStringLiteral("URLFastFood"), CurrentUrlFastFood);
    if (CurrentUrlHome.trimmed().isEmpty())
        CurrentUrlHome = defaultPage();
    if (CurrentUrlFastFood.trimmed().isEmpty())
        CurrentUrlFastFood = defaultPage();
    store.Set(kApplication, kPosVar, QStringLiteral("PRINTER"), m_printer->text());
    // The data holds the setting's text; the current text would be the caption.
    store.Set(kApplication, kPosVar, QStringLiteral("PAPEL"), m_paper->currentData().toString());
}

// Saves in an order that matters: nothing is written until the check has passed, and accept comes
// last, so whoever ran the dialog finds the store and the running settings already changed.
void dlgConfig::Aceptar()
{
    if (!ValidarSeries())
        return;
    GuardarValores();
    settings::NodeVars& store = *m_app.NodeVars();
    pos::cAppLogic* logic = m_app.gAppLogic();
    // A reference to the live sale settings: the assignments below take effect at once, without
    // loading the store again.
    pos::SaleSettings& current = logic->Settings;
    // This dialog writes its switch as -1/0.
    current.gNoStockMoves = m_noStock->isChecked();
    store.Set(kApplication, kNodeVars, QStringLiteral("QJCT111"), current.gNoStockMoves ? QStringLiteral("-1") : QStringLiteral("0"));
    // The rules object has its own copy of the switch. It is updated here when the object exists,
    // so the two do not differ until the next start.
    if (rulecore::cActions* rules = logic->TlvnBLogic())
        rules->VenderSinExistencias = current.gNoStockMoves;
    // With no selection the stored key and the running values are left alone, so an emptied list
    // does not erase a series.
    if (m_ticketSeries->currentIndex() >= 0) {
        const qint64 key = m_ticketSeries->currentData().toLongLong();
        // The store keeps the row's key, while the running settings need both key and code; all
        // three are set together so that they name the same series.
        store.Set(kApplication, kNodeVars, QStringLiteral("QJCT113"), QString::number(key));
        current.gTicketSeries = m_ticketSeries->currentText();
        current.gTicketSeriesKey = key;
    }
    // Reached without a selection when the user answered Yes to going on; the previous return
    // series then remains.
    if (m_returnSeries->currentIndex() >= 0) {
        const qint64 key = m_returnSeries->currentData().toLongLong();
        store.Set(kApplication, kNodeVars, QStringLiteral("seriedev"), QString::number(key));
        current.gReturnSeries = m_returnSeries->currentText();
        current.gReturnSeriesKey = key;
    }
    // The required mode has been cleared by ValidarSeries at this point, so closeEvent no longer
    // refuses.
    accept();
}

} // namespace tillfront
