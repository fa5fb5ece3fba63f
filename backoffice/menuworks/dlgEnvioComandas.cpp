/*
 * Lets a person choose, for a production centre, where its kitchen orders go, and keeps that
 * choice in the workstation settings. The first show creates the settings and routing objects,
 * fills the printer list and then the centre lists, and puts the first centre on screen. After
 * that, a change of centre and the close button both go through centreClicked, which stores the
 * centre held in m_onScreen before showing the selected one. LoadRouting fills the controls and
 * SaveRouting reads them back, with m_changed telling whether there is anything to write.
 */
#include "backoffice/menuworks/dlgEnvioComandas.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/KitchenRouting.h"
#include "backoffice/menuworks/Library.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "framework/datacore/DataRoot.h"
#include "framework/db/RecordsetObject.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace menuworks {
namespace {

// Item data of the "Ninguno" entry in the copy lists. It counts as a value: selectedData returns
// -1 for it, and an empty optional only when the list has no current entry.
constexpr qint64 kNone = -1;

// Hands back the control it was given, with its own type, so that creating, naming and sizing it
// fit in one assignment.
template <typename T> T* touch(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    control->setMinimumHeight(widgets::kTouchSize);
    return control;
}

// Goes through the library's data root to its connection. When either is absent a fixed text is
// returned, so the caller can append the result to its message without checking.
QString lastDatabaseError()
{
    auto* root = qobject_cast<datacore::DataRoot*>(library().dataobjects());
    db::Connection* cnn = root ? root->ADOCnn() : nullptr;
    return cnn ? cnn->lastErrorText() : QStringLiteral("No hay conexión con la base de datos.");
}

std::optional<qint64> selectedData(const QComboBox* list)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentData().toLongLong();
}

} // namespace

QStringList dlgEnvioComandas::systemPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

// Only builds and wires the controls; centres, printers and settings are not read until showEvent.
dlgEnvioComandas::dlgEnvioComandas(PrinterList printers, QWidget* parent)
    : QDialog(parent), m_printers(std::move(printers))
{
    setObjectName(QStringLiteral("dlgEnvioComandas"));
    setWindowTitle(QStringLiteral("Configuración de envío de comandas a centro de producción"));
    setModal(true);
    resize(960, 600);

    auto* column = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    column->addLayout(sides, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Centro de Producción:"), this));
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    left->addWidget(lst, 1);
    sides->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Seleccione el destino de las comandas"), this));
    auto* destinations = new QGridLayout;
    Option1 = touch(new QRadioButton(QStringLiteral("No enviar"), this), "Option1");
    Option2 = touch(new QRadioButton(QStringLiteral("Enviar a impresora"), this), "Option2");
    Option3 = touch(new QRadioButton(QStringLiteral("Enviar a archivo"), this), "Option3");
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option2, Option3})
        options->addButton(o);
    cmbImpresora = touch(new QComboBox(this), "cmbImpresora");
    txtArchivo = touch(new QLineEdit(this), "txtArchivo");
    btnExaminar = touch(new widgets::TouchButton(QStringLiteral("Examinar"), this), "btnExaminar");
    btnExaminar->setMinimumWidth(130);
    destinations->addWidget(Option1, 0, 0);
    destinations->addWidget(Option2, 1, 0);
    destinations->addWidget(cmbImpresora, 1, 1, 1, 2);
    destinations->addWidget(Option3, 2, 0);
    destinations->addWidget(txtArchivo, 2, 1);
    destinations->addWidget(btnExaminar, 2, 2);
    destinations->setColumnStretch(1, 1);
    right->addLayout(destinations);
    chkDup = touch(new QCheckBox(QStringLiteral("Duplicar en los siguientes centros de producción"), this), "chkDup");
    right->addWidget(chkDup);
    // Parent of both copy lists, so enabling or disabling this one widget acts on the two.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* copies = new QVBoxLayout(Picture2);
    copies->setContentsMargins(24, 0, 0, 0);
    cmbCP1 = touch(new QComboBox(Picture2), "cmbCP1");
    cmbCP2 = touch(new QComboBox(Picture2), "cmbCP2");
    copies->addWidget(cmbCP1);
    copies->addWidget(cmbCP2);
    right->addWidget(Picture2);
    right->addStretch(1);
    sides->addLayout(right, 3);

    auto* btnCerrar = touch(new widgets::TouchButton(QStringLiteral("&Cerrar"), this), "btnCerrar");
    btnCerrar->setMinimumWidth(130);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnCerrar);
    column->addLayout(bottom);

    // Switching option toggles two buttons, the one going off and the one going on.
    // UpdateDestination reads the buttons' state, not the signal's argument, so running twice
    // gives the same result.
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this] { UpdateDestination(); });
    // The copy lists are chosen as soon as the box is ticked.
    connect(chkDup, &QCheckBox::toggled, Picture2, &QWidget::setEnabled);
    connect(lst, &QListWidget::currentRowChanged, this, [this] { centreClicked(); });
    connect(btnExaminar, &QPushButton::clicked, this, &dlgEnvioComandas::browse);
    connect(btnCerrar, &QPushButton::clicked, this, &dlgEnvioComandas::closeSaving);
    // Only what the person changes is written: a centre merely looked at
    // keeps its stored routing, or none, which the till reads as its ticket
    // printer.
    const auto changed = [this] { m_changed = true; };
    // These signals come from the person's actions, not from setChecked, setCurrentIndex or
    // setText, so LoadRouting can fill the controls without setting m_changed. Tapping an option
    // already chosen also counts as a change.
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, changed);
    connect(chkDup, &QCheckBox::clicked, this, changed);
    for (QComboBox* list : {cmbImpresora, cmbCP1, cmbCP2})
        connect(list, &QComboBox::activated, this, changed);
    connect(txtArchivo, &QLineEdit::textEdited, this, changed);
    // No option is checked yet, so the printer list, the folder box and its button start disabled
    // until a routing is loaded.
    UpdateDestination();
}

// Defined here, where NodeVars and KitchenRouting are complete types, because the unique_ptr
// members must be able to delete them.
dlgEnvioComandas::~dlgEnvioComandas() = default;

void dlgEnvioComandas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the dialog again after hiding it must not reload: that would clear m_changed and
    // drop edits not yet stored.
    if (m_loaded)
        return;
    m_loaded = true;
    m_settings = std::make_unique<settings::NodeVars>();
    // Built on *m_settings, so the settings object has to be created first.
    m_routing = std::make_unique<KitchenRouting>(*m_settings, library().appName);
    LoadPrinters();
    LoadCPList();
}

QString dlgEnvioComandas::BuscarCarpeta(const QString& sPath)
{
    return ui::messages().chooseFolder(this, QStringLiteral("Seleccione una ubicación"), sPath);
}

void dlgEnvioComandas::LoadPrinters()
{
    cmbImpresora->clear();
    // An empty printer name is the workstation's ticket printer, whichever
    // it is when the order is sent.
    cmbImpresora->addItem(QLatin1String(kTicketPrinter), QString());
    const PrinterList& installed = m_printers ? m_printers : library().printers;
    // The name serves as both text and item data. SaveRouting reads the data, so the ticket
    // printer entry is stored as an empty name, not as its caption.
    for (const QString& name : installed ? installed() : systemPrinters())
        cmbImpresora->addItem(name, name);
}

void dlgEnvioComandas::LoadCPList()
{
    const auto rows = NewRecordset(QStringLiteral("SELECT Sys_PK,Descripcion FROM CProduccion ORDER BY Descripcion"));
    if (!rows) {
        ui::msgBox(this, QStringLiteral("Error al cargar centros de producción. ") + lastDatabaseError(),
                   ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    // Emptying and filling the list can move its current row; blocked until the method returns, so
    // centreClicked does not run on a half-filled list.
    const QSignalBlocker quiet(lst);
    lst->clear();
    cmbCP1->clear();
    cmbCP2->clear();
    for (rows->MoveFirst(); !rows->eof(); rows->MoveNext()) {
        const qint64 key = rows->field(QStringLiteral("Sys_PK")).asLong();
        const QString name = rows->field(QStringLiteral("Descripcion")).asString();
        auto* item = new QListWidgetItem(name, lst);
        item->setData(Qt::UserRole, key);
        item->setSizeHint(QSize(0, widgets::kTouchSize));
        cmbCP1->addItem(name, key);
        cmbCP2->addItem(name, key);
    }
    rows->Close();
    // "Ninguno" goes after the centres, so index 0 is the first centre, or "Ninguno" itself when
    // there are no centres.
    for (QComboBox* list : {cmbCP1, cmbCP2}) {
        list->addItem(QStringLiteral("Ninguno"), kNone);
        list->setCurrentIndex(0);
    }
    if (lst->count() == 0)
        return;
    LoadRouting(lst->item(0)->data(Qt::UserRole).toLongLong());
    lst->setCurrentRow(0);
    // Called by hand because the list's signals are still blocked. On the first load m_onScreen is
    // 0, so nothing is stored and the first centre simply becomes the one on screen.
    centreClicked();
}

void dlgEnvioComandas::LoadRouting(qint64 PK)
{
    const KitchenRoute route = m_routing->read(PK);
    if (route.mode == KitchenRoute::NotSent) {
        Option1->setChecked(true);
    } else if (route.mode == KitchenRoute::ToPrinter || !route.mode) {
        // A mode that is none of the three prints on the ticket printer at
        // the till, and shows so.
        Option2->setChecked(true);
        SelectPrinter(route.mode ? route.target : QString());
    } else if (route.mode == KitchenRoute::ToFolder) {
        Option3->setChecked(true);
        txtArchivo->clear();
        txtArchivo->setText(route.target);
    }
    chkDup->setChecked(route.duplicate);
    if (route.copy1)
        SelectItemData(cmbCP1, *route.copy1);
    if (route.copy2)
        SelectItemData(cmbCP2, *route.copy2);
    // toggled fires only on a change. The box starts unticked while Picture2 starts enabled, so a
    // first centre without copies would otherwise leave the copy lists enabled.
    Picture2->setEnabled(chkDup->isChecked());
    // Still set after a save, so it is cleared here, once the controls show what is stored.
    m_changed = false;
}

// Returns false only when the destination is refused; having nothing to write counts as success,
// so the caller may move on. PK is the centre being left, which need not be the list's current
// item.
bool dlgEnvioComandas::SaveRouting(qint64 PK)
{
    if (!lst->currentItem() || PK < 1 || !m_changed)
        return true;
    std::optional<int> mode;
    QString target;
    if (Option1->isChecked()) {
        mode = KitchenRoute::NotSent;
    } else if (Option2->isChecked()) {
        mode = KitchenRoute::ToPrinter;
        target = cmbImpresora->currentData().toString();
    } else if (Option3->isChecked()) {
        mode = KitchenRoute::ToFolder;
        target = txtArchivo->text().trimmed();
    }
    if (!KitchenRoute::targetAllowed(target)) {
        ui::msgBox(this, QStringLiteral("El destino de las comandas no puede contener el carácter @."),
                   ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    // The copy centres are passed even when the box is unticked; the box's state goes along as a
    // separate argument.
    m_routing->write(PK, KitchenRoute::compose(mode, target, chkDup->isChecked(), selectedData(cmbCP1),
                                               selectedData(cmbCP2)));
    return true;
}

void dlgEnvioComandas::SelectItemData(QComboBox* list, qint64 value)
{
    const int at = list->findData(value);
    if (at >= 0)
        list->setCurrentIndex(at);
}

// Compares trimmed names without regard to case against the item data, not the caption, so an
// empty name selects the ticket printer entry at index 0.
void dlgEnvioComandas::SelectPrinter(const QString& name)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < cmbImpresora->count(); ++i)
        if (cmbImpresora->itemData(i).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
            cmbImpresora->setCurrentIndex(i);
            return;
        }
}

void dlgEnvioComandas::UpdateDestination()
{
    cmbImpresora->setEnabled(Option2->isChecked());
    txtArchivo->setEnabled(Option3->isChecked());
    btnExaminar->setEnabled(Option3->isChecked());
}

bool dlgEnvioComandas::centreClicked()
{
    const QListWidgetItem* item = lst->currentItem();
    if (!item)
        return true;
    // When the signal arrives the list has already moved, but m_onScreen still names the previous
    // centre. Going from key 7 to key 12, this stores 7; only if that succeeds does m_onScreen
    // become 12 and its routing get loaded.
    if (m_onScreen >= 1 && !SaveRouting(m_onScreen)) {
        // The centre on screen stays, with what the person typed.
        for (int i = 0; i < lst->count(); ++i)
            if (lst->item(i)->data(Qt::UserRole).toLongLong() == m_onScreen) {
                // Without the block, moving the row back would call centreClicked again, and the
                // same refused destination would raise its warning a second time.
                const QSignalBlocker quiet(lst);
                lst->setCurrentRow(i);
            }
        return false;
    }
    m_onScreen = item->data(Qt::UserRole).toLongLong();
    LoadRouting(m_onScreen);
    return true;
}

void dlgEnvioComandas::browse()
{
    const QString path = BuscarCarpeta();
    if (!path.isEmpty()) {
        txtArchivo->setText(path);
        // setText does not emit textEdited, so a folder picked here has to be marked as a change
        // by hand.
        m_changed = true;
    }
}

// The selected centre is normally the one on screen, so centreClicked stores it and shows it
// again. A refused destination keeps the dialog open; with no centre selected it just closes.
void dlgEnvioComandas::closeSaving()
{
    if (centreClicked())
        accept();
}

} // namespace menuworks
