/*
 * Builds the terminal's set-up dialog, fills it with the values in use and writes them back on
 * Aceptar. Edits stay in the controls until Aceptar copies them to the node variables and the
 * running settings. A one-second timer counts towards an automatic reject; showing or activating
 * the dialog starts the count afresh, and a visible child dialog holds it. SerieObligatoria steers
 * showEvent, reject, closeEvent and Aceptar, and must be set before the first show. Store, sale
 * logic and connection may each be null, which the code allows for wherever it uses them.
 */
#include "pos/floorpad/options/dlgConfig.h"

#include "pos/floorpad/options/dlgOpcionesAdicionales.h"
#include "pos/floorpad/options/dlgPrinter.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace floorpad {

namespace {

const QString kApplication = QString::fromLatin1(settings::kSuiteApplication);
const QString kPosVar = QStringLiteral("POSVAR");
const QString kNodeVars = QStringLiteral("NodeVars");

widgets::TouchButton* rowButton(QWidget* parent, const char* name, const QString& caption)
{
    widgets::TouchButton* button = pos::namedButton(parent, name, caption);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* touchBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumHeight(widgets::kTouchSize);
    return box;
}

} // namespace

// SerieObligatoria is still false while this runs, because the caller can set it only on the
// finished object. What depends on it therefore waits for showEvent.
dlgConfig::dlgConfig(TerminalCommands& terminal, QWidget* parent)
    : QDialog(parent), m_terminal(terminal), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("dlgConfig"));
    setWindowTitle(QStringLiteral("Configuración del punto de venta"));
    setMinimumWidth(12 * widgets::kTouchSize);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sTab"));
    layout->addWidget(m_tabs, 1);

    // --- General
    auto* general = new QWidget(m_tabs);
    auto* g = new QGridLayout(general);
    g->addWidget(namedLabel(general, "lblm", QStringLiteral("Mensaje en ventana meseros:")), 0, 0);
    m_title = touchBox(general, "Text");
    g->addWidget(m_title, 0, 1);
    g->addWidget(namedLabel(general, "lblPrinter", QStringLiteral("Impresora de Tickets:")), 1, 0);
    m_printer = touchBox(general, "dxPrinter");
    // The printer changes through its button and the chooser only.
    m_printer->setReadOnly(true);
    auto* printerButton = rowButton(general, "dxPrinterButton", QStringLiteral("..."));
    printerButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(printerButton);
    g->addLayout(printerRow, 1, 1);
    g->addWidget(namedLabel(general, "lblCnn", QStringLiteral("Conectado a:")), 2, 0);
    m_connection = touchBox(general, "dxCnn");
    m_connection->setReadOnly(true);
    g->addWidget(m_connection, 2, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    m_tabs->addTab(general, QStringLiteral("General"));

    // --- Avanzadas
    auto* advanced = new QWidget(m_tabs);
    auto* a = new QVBoxLayout(advanced);
    auto* options = rowButton(advanced, "btnopciones", QStringLiteral("Opciones adicionales"));
    a->addWidget(options);
    m_noStock = new QCheckBox(QStringLiteral("Al procesar ventas No realizar movimientos de inventario"), advanced);
    m_noStock->setObjectName(QStringLiteral("Check1"));
    m_noStock->setMinimumHeight(widgets::kTouchSize);
    a->addWidget(m_noStock);
    a->addWidget(namedLabel(advanced, "Label8", QStringLiteral("Serie de folios para Tickets (ventas):")));
    m_series = new QComboBox(advanced);
    m_series->setObjectName(QStringLiteral("Combo1"));
    pos::fingerSizedChoices(m_series);
    m_series->setMinimumHeight(widgets::kTouchSize);
    a->addWidget(m_series);
    auto* reload = rowButton(advanced, "KewlButtons", QStringLiteral("Volver a cargar script"));
    a->addWidget(reload);
    a->addStretch();
    m_tabs->addTab(advanced, QStringLiteral("Avanzadas"));

    auto* bottom = new QHBoxLayout;
    auto* version = namedLabel(this, "lblVersion", pos::versionText());
    bottom->addWidget(version, 1);
    auto* ok = rowButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = rowButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    for (widgets::TouchButton* button : {ok, cancel})
        button->setMinimumWidth(3 * widgets::kTouchSize);
    m_cancel = cancel;
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &dlgConfig::Aceptar);
    // Goes to the override, which QDialog also calls for Escape, so button, key and time-out meet
    // the same refusal while a series is required.
    connect(cancel, &QPushButton::clicked, this, &dlgConfig::reject);
    connect(printerButton, &QPushButton::clicked, this, &dlgConfig::elegirImpresora);
    connect(options, &QPushButton::clicked, this, &dlgConfig::opcionesAdicionales);
    connect(reload, &QPushButton::clicked, this, &dlgConfig::recargarScript);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &dlgConfig::tick);

    // Load.
    pos::PosApplication& app = m_terminal.app();
    const settings::NodeVars* store = app.NodeVars();
    m_printer->setText(store ? store->Get(kApplication, kPosVar, QStringLiteral("PRINTER"), pos::dlgPrinter::DefaultPrinter)
                             : pos::dlgPrinter::DefaultPrinter);
    m_connection->setText(app.gConnectionName());
    // The box shows the running setting, not the stored one. With no sale logic it stays
    // unchecked, and Aceptar then leaves the setting alone.
    if (pos::cAppLogic* logic = app.gAppLogic())
        m_noStock->setChecked(logic->Settings.gNoStockMoves);
    CargarSeries();
    m_title->setText(m_terminal.terminalTitle());
}

// Lists the active series, the text as the entry and the key as its data, then selects the one in
// use. A row with Sys_PK 7 and Serie "B" becomes the entry "B" carrying 7. Clearing first lets it
// run again without doubling entries. A failed read or a missing connection shows a warning and
// the method goes on with the entries it has.
void dlgConfig::CargarSeries()
{
    m_series->clear();
    db::Connection* connection = m_terminal.app().DataAccess();
    const bool read = connection
        && connection->ReadRows(QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos WHERE Documento=? AND "
                                               "Activo<>0 ORDER BY Sys_PK"),
                                {6}, [this](const db::Row& row) {
                                    m_series->addItem(row.value(1).toString(), row.value(0).toLongLong());
                                    return true;
                                });
    if (!read) {
        ui::msgBox(this,
                   QStringLiteral("Error %1 (%2)")
                       .arg(connection ? connection->lastErrorNumber() : 0)
                       .arg(connection ? connection->lastErrorText() : QStringLiteral("Sin conexión")),
                   ui::Icon::Warning);
    }
    // QComboBox selects an entry by itself when an empty list is filled. Without this reset, a
    // series in use that is not in the list would leave the first entry selected, and Aceptar
    // would store it as if it had been chosen.
    m_series->setCurrentIndex(-1);
    const pos::cAppLogic* logic = m_terminal.app().gAppLogic();
    // The first entry whose text is exactly the series in use.
    const int index = logic ? m_series->findText(logic->Settings.gTicketSeries, Qt::MatchExactly | Qt::MatchCaseSensitive)
                            : -1;
    if (index >= 0)
        m_series->setCurrentIndex(index);
}

void dlgConfig::showEvent(QShowEvent* event)
{
    // Only the first show applies the mode; later ones keep the tab last used. Index 1 is
    // "Avanzadas", which holds the series list.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (SerieObligatoria) {
            m_tabs->setCurrentIndex(1);
            m_cancel->setEnabled(false);
        }
    }
    QDialog::showEvent(event);
    startCounting();
}

// Restarts the count on activation, but not before the dialog is visible nor while a child dialog
// is open. Hiding stops the timer, so no tick reaches a hidden dialog.
bool dlgConfig::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible() && !subDialogOpen())
        startCounting();
    else if (event->type() == QEvent::Hide)
        m_timer->stop();
    return QDialog::event(event);
}

// Reads the time-out anew each time, so a value just stored by the additional options applies once
// this dialog is active again. Without a store it is 45.
void dlgConfig::startCounting()
{
    const settings::NodeVars* store = m_terminal.app().NodeVars();
    m_countdown.start(store ? pos::GetDialogTimeout(*store) : 45);
    m_timer->start();
}

// findChildren searches the whole tree below this dialog, so a dialog owned by one of its boxes
// counts too. Visibility is tested because a closed dialog can live on as a child.
bool dlgConfig::subDialogOpen() const
{
    const QList<QDialog*> dialogs = findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog* d) { return d->isVisible(); });
}

void dlgConfig::tick()
{
    if (subDialogOpen())
        m_countdown.pause();
    // While a series is required reject() returns without closing, so a count that has run out
    // changes nothing.
    if (m_countdown.tick())
        reject();
}

// Covers closing through the window itself, such as its title bar, which does not have to pass
// through this class's reject().
void dlgConfig::closeEvent(QCloseEvent* event)
{
    if (SerieObligatoria) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void dlgConfig::reject()
{
    // Without a ticket series no sale could be numbered.
    if (SerieObligatoria)
        return;
    QDialog::reject();
}

void dlgConfig::elegirImpresora()
{
    pos::PosApplication& app = m_terminal.app();
    // As a child of this dialog the chooser is found by subDialogOpen, which holds the count here
    // while the chooser runs its own.
    floorpad::dlgPrinter chooser(app.installedPrinters(), app.NodeVars() ? pos::GetDialogTimeout(*app.NodeVars()) : 45,
                                 this);
    ui::runDialog(chooser);
    // The setting itself changes only on "&Aceptar".
    if (chooser.SeleccionAceptada())
        m_printer->setText(chooser.NombreImpresora());
}

void dlgConfig::opcionesAdicionales()
{
    settings::NodeVars* store = m_terminal.app().NodeVars();
    if (!store)
        return;
    dlgOpcionesAdicionales options(*store, this);
    ui::runDialog(options);
}

void dlgConfig::recargarScript()
{
    // A failure has shown its own message.
    if (m_terminal.app().InitScriptHost())
        ui::msgBox(this, QStringLiteral("La carga del script se hizo correctamente."), ui::Icon::Information);
}

// Checks a required series first, so nothing is stored when it is missing, then updates the store
// and the running settings side by side. Without a store, title, stock switch and series still
// change for the running terminal; without sale logic, the stock switch is left alone and the
// series goes to the store only.
void dlgConfig::Aceptar()
{
    if (SerieObligatoria) {
        if (m_series->currentText().trimmed().isEmpty()) {
            const ui::Answer answer = ui::msgBox(
                this,
                QStringLiteral("Debe seleccionar una serie para la creación de tickets. Presione el botón Aceptar para "
                               "corregir el problema o presione Cerrar para salir del punto de venta."),
                ui::Icon::Warning, ui::Buttons::OkCancel);
            if (answer == ui::Answer::Ok)
                return;
            // Any answer but Ok ends the program, with nothing stored. The flag is cleared first
            // because closeEvent refuses while it is set.
            SerieObligatoria = false;
            QDialog::reject();
            m_terminal.TerminarAplicacion();
            return;
        }
        // Cleared before accept(), so that closeEvent cannot hold the dialog open.
        SerieObligatoria = false;
    }
    pos::PosApplication& app = m_terminal.app();
    settings::NodeVars* store = app.NodeVars();
    if (store)
        store->Set(kApplication, kPosVar, QStringLiteral("PRINTER"), m_printer->text());
    pos::cAppLogic* logic = app.gAppLogic();
    if (logic) {
        pos::SaleSettings& current = logic->Settings;
        current.gNoStockMoves = m_noStock->isChecked();
        if (store)
            store->Set(kApplication, kNodeVars, QStringLiteral("QJCT111"),
                       current.gNoStockMoves ? QStringLiteral("-1") : QStringLiteral("0"));
        // The rules object holds the switch in a field of its own, which would keep its former
        // value if only the sale settings changed.
        if (rulecore::cActions* rules = logic->TlvnBLogic())
            rules->VenderSinExistencias = current.gNoStockMoves;
    }
    m_terminal.setTerminalTitle(m_title->text());
    if (store)
        store->Set(kApplication, kNodeVars, QStringLiteral("QJCT208"), m_title->text());
    // With nothing selected, the stored and the running series stay as they are. Otherwise the
    // store gets the key, and the running settings get text and key together: the entry "B" with
    // data 7 writes "7" to QJCT113 and sets gTicketSeries to "B". Text and key must change as a
    // pair or they would name different series.
    if (m_series->currentIndex() >= 0) {
        const qint64 key = m_series->currentData().toLongLong();
        if (store)
            store->Set(kApplication, kNodeVars, QStringLiteral("QJCT113"), QString::number(key));
        if (logic) {
            logic->Settings.gTicketSeries = m_series->currentText();
            logic->Settings.gTicketSeriesKey = key;
        }
    }
    accept();
}

} // namespace floorpad
