/*
 * Looks up tickets by typed text and hands back the key of the chosen one in SysPKTicket. Buscar
 * fills the list, Aceptar takes the selected entry and closes, and Cancelar closes with 0.
 * Buttons, double clicks and keys all end in these three methods. The event filter handles Enter
 * and Esc for the text box and the list, whose meanings differ; keyPressEvent deals with those
 * keys elsewhere in the dialog.
 */
#include "libs/billmaker/dlgSelTkt.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/billmaker/Billmaker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace billmaker {

namespace {

widgets::TouchButton* touchButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setTextSize(13);
    b->setMinimumSize(150, widgets::kTouchSize);
    // Keeps Enter from pressing a button on its own, since the dialog gives that key its own
    // meaning in each box.
    b->setAutoDefault(false);
    return b;
}

// Changes only the size; family and weight stay as the widget had them.
void fontOf(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

} // namespace

dlgSelTkt::dlgSelTkt(QWidget* parent) : QDialog(parent), m_ref(new QLineEdit(this)), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("dlgSelTkt"));
    setWindowTitle(QStringLiteral("Buscar ticket"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* caption = new QLabel(QStringLiteral("Ticket:"), this);
    caption->setObjectName(QStringLiteral("Label_0"));
    fontOf(caption, 13);
    auto* hint = new QLabel(QStringLiteral("(Escriba el folio del ticket a facturar y presione ENTER)"), this);
    hint->setObjectName(QStringLiteral("Label_1"));
    hint->setWordWrap(true);
    fontOf(hint, 11);
    m_ref->setObjectName(QStringLiteral("txtRef"));
    m_ref->setMinimumHeight(widgets::kTouchSize);
    fontOf(m_ref, 14);
    widgets::TouchButton* search = touchButton(QStringLiteral("Buscar"), "Command", this);
    m_list->setObjectName(QStringLiteral("lstTkt"));
    QFont mono(QStringLiteral("Courier New"));
    // If Courier New isn't installed, the hint makes Qt look for another fixed-width font.
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(13);
    m_list->setFont(mono);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 40px; }"));
    m_list->setMinimumSize(640, 300);
    widgets::TouchButton* ok = touchButton(QStringLiteral("&Aceptar"), "cmdOk", this);
    widgets::TouchButton* cancel = touchButton(QStringLiteral("&Cancelar"), "cmdCancel", this);

    auto* top = new QGridLayout;
    top->addWidget(caption, 0, 0);
    top->addWidget(m_ref, 0, 1);
    top->addWidget(search, 0, 2);
    top->addWidget(hint, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(search, &QPushButton::clicked, this, &dlgSelTkt::Buscar);
    connect(ok, &QPushButton::clicked, this, &dlgSelTkt::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgSelTkt::Cancelar);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &dlgSelTkt::Aceptar);
    // Both boxes are watched because their own key handling runs before the dialog's
    // keyPressEvent; the filter sees the key ahead of either.
    m_ref->installEventFilter(this);
    m_list->installEventFilter(this);
    m_ref->setFocus();
}

// Starts from an empty list, so results of an earlier search never mix with new ones. A failed
// search (no value) and an empty result are treated alike: a message, then a cleared box ready for
// typing.
void dlgSelTkt::Buscar()
{
    m_list->clear();
    std::optional<QList<TicketFound>> found = buscarTickets(Conexion, m_ref->text());
    if (!found || found->isEmpty()) {
        // Read before the box is cleared, as the explanation depends on the typed text. An empty
        // answer falls back to the general message.
        const QString why = ticketsNoOfrecidos(Conexion, m_ref->text());
        ui::msgBox(this, why.isEmpty() ? QStringLiteral("No hay ninguna coincidencia") : why);
        m_ref->clear();
        m_ref->setFocus();
        return;
    }
    for (const TicketFound& t : *found) {
        auto* item = new QListWidgetItem(t.text, m_list);
        // The key travels with the entry; Aceptar reads it back from the same role.
        item->setData(Qt::UserRole, t.key);
    }
    // Makes the first entry current and selected, which Aceptar requires. With one result it is
    // therefore accepted at once; with several, the list gets the focus and Enter takes the first
    // unless the user moves.
    m_list->setCurrentRow(0);
    if (m_list->count() == 1)
        Aceptar();
    else
        m_list->setFocus();
}

void dlgSelTkt::Aceptar()
{
    QListWidgetItem* item = m_list->currentItem();
    // An entry can be current without being selected, so both are checked. The message then
    // depends on whether there is anything to select.
    if (!item || !item->isSelected()) {
        if (m_list->count() == 0) {
            ui::msgBox(this, QStringLiteral("Escriba el folio del ticket a buscar"));
            m_ref->setFocus();
        } else {
            ui::msgBox(this, QStringLiteral("Debe seleccionar un elemento de la lista"));
            m_list->setFocus();
        }
        return;
    }
    // Stored before accept(), so the key is in place when the dialog ends.
    SysPKTicket = item->data(Qt::UserRole).toLongLong();
    accept();
}

void dlgSelTkt::Cancelar()
{
    SysPKTicket = 0;
    reject();
}

// Returning true consumes the key, so neither the box nor the dialog acts on it a second time.
bool dlgSelTkt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_ref && enter) {
            Buscar();
            return true;
        }
        if (watched == m_ref && key == Qt::Key_Escape) {
            Cancelar();
            return true;
        }
        if (watched == m_list && enter) {
            Aceptar();
            return true;
        }
        if (watched == m_list && key == Qt::Key_Escape) {
            // Esc here goes back one step to an empty search box; a second Esc, now in that box,
            // cancels the dialog.
            m_list->clear();
            m_ref->clear();
            m_ref->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlgSelTkt::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter mean what the focused box says; elsewhere Esc cancels.
    if (event->key() == Qt::Key_Escape) {
        Cancelar();
        return;
    }
    // Swallowed so that QDialog doesn't look for a default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace billmaker
