/*
 * Shows the three stored amounts in text boxes and writes them back when Aceptar finds them
 * readable and changed. SetObjects loads the store twice, into a working copy that fills the boxes
 * and a backup that stays as loaded. Keys and double clicks on a box go through eventFilter first,
 * which drops unwanted characters or opens the keypad. That filter judges one character at a time,
 * so accept parses each whole text again before it touches the working copy. The store is written
 * only when working copy and backup differ.
 */
#include "libs/cashdrop/frmConfig.h"

#include "framework/core/Vb.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/backtools/dlgNumber.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace cashdrop {

namespace {

// Boxes in the order of the dialog, left to right.
enum Box { Retiro = 0, Alarma = 1, Minimo = 2 };

// Both arrays and m_boxes are indexed by Box, so a change of order has to be made in all of them.
// The names are easy to mix up: cfgMinimoSalida is the Retiro box, cfgMinimoEnCaja the Minimo one.
const char* const kBoxNames[] = {"cfgMinimoSalida", "cfgMontoAlarma", "cfgMinimoEnCaja"};
const char* const kCaptions[] = {"Monto de retiro", "Monto de alarma", "Monto mínimo en caja"};

// Decides on a single key press, without looking at what the box already holds; a second point
// therefore passes here and is refused in accept.
bool passes(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return true; // no character: navigation, Tab, modifiers
    if (text.size() != 1)
        return false;
    // The range admits ASCII digits only, not those of other scripts. 8 and 127 are the backspace
    // and delete characters, without which typed text could not be corrected.
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c.unicode() == 8 || c.unicode() == 127;
}

} // namespace

frmConfig::frmConfig(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuración de la recolección parcial"));
    setModal(true);
    // Its amounts take only what the boxes accept, typed or through the
    // keypad a double tap opens (never the workstation's text entry).
    setProperty("ownKeypad", true);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString::fromLatin1(kBoxNames[i]));
        // As wide as the design's box or its caption, a finger high.
        m_boxes[i]->setFixedSize(std::max(vb::TwipsToPixels(1635), label->sizeHint().width()), widgets::kTouchSize);
        // Without the filter the box would take any character and a double click would not reach
        // openKeypad.
        m_boxes[i]->installEventFilter(this);
        label->setBuddy(m_boxes[i]);
        grid->addWidget(label, 0, i);
        grid->addWidget(m_boxes[i], 1, i);
    }
    auto* accept = new QPushButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("btnAceptar_0"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnAceptar_1"));
    for (QPushButton* button : {accept, cancel}) {
        button->setMinimumSize(vb::TwipsToPixels(1245), widgets::kTouchSize);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of them.
        button->setAutoDefault(false);
    }
    connect(accept, &QPushButton::clicked, this, &frmConfig::accept);
    connect(cancel, &QPushButton::clicked, this, &frmConfig::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed border, as large as the boxes and buttons need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmConfig::title() const
{
    return m_collection ? m_collection->Title() : QString();
}

void frmConfig::SetObjects(cMainRecoleccion* collection)
{
    m_collection = collection;
    loadData();
}

void frmConfig::loadData()
{
    const QString app = m_collection ? m_collection->AppName() : QString();
    // A stored text that is no amount resets the store; both copies then
    // hold the zeros the dialog shows.
    m_working.LoadValues(app);
    // A copy marked as backup ignores LoadValues, so the mark comes off for the load and goes back
    // on after it. Otherwise a second SetObjects would compare against the amounts of the first.
    m_backup.IsBackUp = false;
    m_backup.LoadValues(app);
    m_backup.IsBackUp = true;
    m_boxes[Minimo]->setText(amountText(m_working.lvar_MontoMinimo));
    m_boxes[Retiro]->setText(amountText(m_working.lvar_MontoDelEgreso));
    m_boxes[Alarma]->setText(amountText(m_working.lvar_MontoDeAlarma));
}

// Answering true ends the event here and the box never sees it. Other events go on to QDialog.
bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress)
        return !passes(*static_cast<QKeyEvent*>(event));
    if (box && event->type() == QEvent::MouseButtonDblClick) {
        openKeypad(box);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmConfig::openKeypad(QLineEdit* box)
{
    backtools::dlgNumber keypad(this);
    keypad.setWindowTitle(QString::fromUtf8(kCaptions[box == m_boxes[Retiro] ? Retiro
                                                      : box == m_boxes[Alarma] ? Alarma
                                                                               : Minimo]));
    // A text that is no amount, such as 1.2.3, starts the keypad at 0.
    const std::optional<Currency> start = parseAmountText(box->text());
    keypad.SetAmount(start ? start->toDouble() : 0);
    ui::runDialog(keypad);
    // Leaving the keypad without its OK keeps the text of the box as it was.
    if (keypad.OkButton())
        box->setText(keypad.display()->text());
}

// Parses all boxes into a local array first, so an unreadable third box leaves m_working untouched
// by the first two.
void frmConfig::accept()
{
    Currency amounts[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<Currency> amount = parseAmountText(m_boxes[i]->text());
        if (!amount) {
            ui::msgBox(this,
                       QStringLiteral("«%1» no es un monto válido. Escriba solo dígitos y, si hace falta, un punto "
                                      "decimal.")
                           .arg(QString::fromUtf8(kCaptions[i])),
                       ui::Icon::Warning, ui::Buttons::Ok, title());
            m_boxes[i]->setFocus();
            m_boxes[i]->selectAll();
            return;
        }
        amounts[i] = *amount;
    }
    m_working.lvar_MontoDeAlarma = amounts[Alarma];
    m_working.lvar_MontoDelEgreso = amounts[Retiro];
    m_working.lvar_MontoMinimo = amounts[Minimo];
    const QString app = m_collection ? m_collection->AppName() : QString();
    // Amounts are compared, not texts: a stored 500.0 shown and accepted as 500 causes no write.
    // After a failed save m_backup still holds the loaded amounts, so pressing Aceptar again tries
    // the write again.
    if (!m_working.sameAmounts(m_backup) && !m_working.SaveValues(app)) {
        ui::msgBox(this, QStringLiteral("No se pudieron guardar los montos de la recolección parcial."),
                   ui::Icon::Critical, ui::Buttons::Ok, title());
        return;
    }
    QDialog::accept();
}

} // namespace cashdrop
