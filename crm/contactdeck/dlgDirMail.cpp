/*
 * Offers a list of addresses to mark and returns the marked ones as one text. The caller fills it
 * with AddItem and may preset marks with setMarked; the marks are held only in the check state of
 * the list items, which row clicks change and cmdOk_Click reads. The result goes into Direcciones,
 * which cancelling and clear both empty, so the dialog can be filled and shown again.
 */
#include "crm/contactdeck/dlgDirMail.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace contactdeck {

dlgDirMail::dlgDirMail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDirMail"));
    setWindowTitle(QStringLiteral("Seleccionar destinatarios"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    lstDir = new QListWidget(this);
    lstDir->setObjectName(QStringLiteral("lstDir"));
    // Rows a finger can mark: a touch anywhere on a row marks or unmarks it.
    lstDir->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }").arg(widgets::kTouchSize));
    cmdOk = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDir, 1);
    layout->addLayout(buttons);
    setMinimumSize(420, 260);

    // itemClicked fires for the whole row, its check box included. This works because AddItem
    // takes away the user-checkable flag; with it, a click on the box would flip the mark twice
    // and leave it as it was.
    connect(lstDir, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(cmdOk, &QPushButton::clicked, this, &dlgDirMail::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgDirMail::cmdCancel_Click);
}

void dlgDirMail::AddItem(const QString& address)
{
    // Rows are stored in this normal form, so a plain comparison finds duplicates: " ABC " matches
    // a row "abc".
    const QString entry = address.trimmed().toLower();
    for (int i = 0; i < lstDir->count(); ++i)
        if (lstDir->item(i)->text() == entry)
            return;
    auto* item = new QListWidgetItem(entry, lstDir);
    // The mark follows the row's touch (above), not the box's own.
    item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
    // Needed even for an unmarked row, since Qt draws a check box only for items that have a check
    // state.
    item->setCheckState(Qt::Unchecked);
}

int dlgDirMail::count() const
{
    return lstDir->count();
}

// An index out of range gives an empty text, the same as a listed empty entry. Use count to tell
// them apart.
QString dlgDirMail::address(int index) const
{
    const QListWidgetItem* item = lstDir->item(index);
    return item ? item->text() : QString();
}

// An index out of range is ignored.
void dlgDirMail::setMarked(int index, bool marked)
{
    if (QListWidgetItem* item = lstDir->item(index))
        item->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

void dlgDirMail::clear()
{
    lstDir->clear();
    Direcciones.clear();
}

void dlgDirMail::cmdOk_Click()
{
    QStringList marked;
    for (int i = 0; i < lstDir->count(); ++i)
        if (lstDir->item(i)->checkState() == Qt::Checked)
            marked << lstDir->item(i)->text();
    // With rows a, b and c, and a and c marked, this gives "a;c". The member is overwritten before
    // the test, so a refused OK leaves it empty. A single marked row with an empty text also
    // counts as nothing marked.
    Direcciones = marked.join(u';').trimmed();
    if (Direcciones.isEmpty()) {
        ui::msgBox(this, QString::fromUtf8("Debe marcar al menos una dirección"));
        return;
    }
    accept();
}

void dlgDirMail::cmdCancel_Click()
{
    // Emptied before closing, so the result of an earlier OK is not taken for this one.
    Direcciones.clear();
    reject();
}

void dlgDirMail::showEvent(QShowEvent* event)
{
    // Done at every showing, not once in the constructor, so a work area that has changed in
    // between is taken into account.
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

} // namespace contactdeck
