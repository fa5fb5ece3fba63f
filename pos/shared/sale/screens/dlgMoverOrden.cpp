/*
 * Lets the user pick, from a list of table names, the open account that receives moved items.
 * Loading keeps each account's key in the item's user data, so that accepting can hand back both
 * the name and the key. OKButton is the result to read first: it turns true only after mIdMesa and
 * mPkVenta are filled. MiPKVenta has to be set before the list loads, because the load passes it
 * on.
 */
#include "pos/shared/sale/screens/dlgMoverOrden.h"

#include "pos/shared/sale/OrderEditing.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default, so without this Enter could press one of them, even
    // an arrow.
    b->setAutoDefault(false);
    return b;
}

} // namespace

dlgMoverOrden::dlgMoverOrden(db::Connection* connection, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_title(new QLabel(this)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("dlgMoverOrden"));
    setWindowTitle(QStringLiteral("Mover orden"));
    m_title->setObjectName(QStringLiteral("lblorden"));
    m_list->setObjectName(QStringLiteral("lstmesa"));
    auto* up = button(this, "btnMoveGrid_0", QStringLiteral("▲"));
    auto* down = button(this, "btnMoveGrid_1", QStringLiteral("▼"));
    auto* ok = button(this, "btnOK", QStringLiteral("&Aceptar"));
    auto* cancel = button(this, "btnCancel", QStringLiteral("&Cancelar"));

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(arrows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(420, 480);

    connect(up, &QPushButton::clicked, this, [this] { moverSeleccion(0); });
    connect(down, &QPushButton::clicked, this, [this] { moverSeleccion(1); });
    connect(ok, &QPushButton::clicked, this, &dlgMoverOrden::aceptar);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // reject() does not pass through closeEvent, so the flag has to be cleared here as well.
        OKButton = false;
        reject();
    });
}

void dlgMoverOrden::SetTitle(const QString& text)
{
    m_title->setText(text);
}

void dlgMoverOrden::CargarMesas()
{
    // Set even when there is no connection: showEvent then does not load a second time after a
    // caller's own load.
    m_loaded = true;
    // A reload drops the earlier pick, which may not be in the new list.
    mIdMesa.clear();
    mPkVenta = 0;
    m_list->clear();
    if (!m_connection)
        return;
    for (const auto& [name, key] : OrderEditing::CargarMesas(*m_connection, MiPKVenta)) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setData(Qt::UserRole, key);
    }
}

void dlgMoverOrden::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        CargarMesas();
    QDialog::showEvent(event);
}

void dlgMoverOrden::closeEvent(QCloseEvent* event)
{
    // The window's close box is a cancel.
    OKButton = false;
    QDialog::closeEvent(event);
}

void dlgMoverOrden::aceptar()
{
    QListWidgetItem* item = m_list->currentRow() >= 0 ? m_list->currentItem() : nullptr;
    // The current row and the selection are separate in a list widget, so a row that is current
    // but not highlighted does not count as a choice.
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione una mesa"), ui::Icon::Information);
        return;
    }
    mIdMesa = item->text();
    mPkVenta = item->data(Qt::UserRole).toLongLong();
    OKButton = true;
    accept();
}

void dlgMoverOrden::moverSeleccion(int index)
{
    const int count = m_list->count();
    const QListWidgetItem* current = m_list->currentItem();
    // With nothing selected row is -1: down goes to -1 + 1 = 0, the first entry, and up does
    // nothing. There is no wrapping, since on the last of three entries 2 + 1 < 3 fails.
    const int row = current && current->isSelected() ? m_list->currentRow() : -1;
    int next = -1;
    if (index == 0 && row >= 1)
        next = row - 1;
    else if (index == 1 && row + 1 < count)
        next = row + 1;
    if (next < 0)
        return;
    m_list->setCurrentRow(next);
    m_list->item(next)->setSelected(true);
}

} // namespace pos
