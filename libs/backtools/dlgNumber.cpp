/*
 * Edits an amount by touch in a read-only field. Each key tap goes through pressKey(), which takes
 * a KeypadDisplay snapshot of the field, lets keypadPress change it and writes it back, so the
 * widget itself holds the text, caret and selection between taps. SetAmount() and GetAmount()
 * convert between that text and a number. Aceptar and Cancelar both leave through finish(), and
 * the caller reads the amount afterwards.
 */
#include "libs/backtools/dlgNumber.h"

#include "framework/widgets/TouchButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace backtools {

using widgets::TouchButton;

dlgNumber::dlgNumber(QWidget* parent) : SelfClosingDialog(parent), m_display(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dlgNumber"));
    setWindowTitle(QStringLiteral("Indicar cantidades"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~Qt::WindowContextHelpButtonHint);

    auto* label = new QLabel(QStringLiteral("Cantidad:"), this);
    label->setObjectName(QStringLiteral("lblCantidad"));
    QFont labelFont = label->font();
    labelFont.setPointSize(14);
    labelFont.setBold(true);
    label->setFont(labelFont);

    m_display->setObjectName(QStringLiteral("TxtNum"));
    // Blocks typing straight into the field, so edits come in through the keypad logic; setText()
    // still works on a read-only field.
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_display->font();
    big.setPointSize(26);
    big.setBold(true);
    m_display->setFont(big);
    m_display->setMinimumHeight(64);
    m_display->installEventFilter(this);

    auto* keys = new QGridLayout;
    keys->setSpacing(6);
    for (int i = 0; i < KeypadKeyCount; ++i) {
        QString caption;
        // The loop index is also the key code passed to keypadPress, so 0 to 8 stand for the
        // digits 1 to 9: index 4 shows 5.
        if (i <= 8)
            caption = QString::number(i + 1);
        else if (i == KeyDigit0)
            caption = QStringLiteral("0");
        else if (i == KeyPoint)
            caption = QStringLiteral(".");
        else if (i == KeyClear)
            caption = QStringLiteral("Limpiar");
        else
            caption = QStringLiteral("Borrar");
        auto* key = new TouchButton(caption, this);
        key->setObjectName(QStringLiteral("cmdKey%1").arg(i));
        key->setMinimumSize(80, 64);
        // The size test relies on key order: codes up to KeyPoint get the large face, and the word
        // keys need codes after it to get the small one.
        key->setTextSize(i <= KeyPoint ? 22 : 13);
        key->setAutoDefault(false);
        connect(key, &QPushButton::clicked, this, [this, i] { pressKey(i); });
        m_keys.append(key);
    }
    // 1 2 3 Borrar / 4 5 6 / 7 8 9 / 0 . Limpiar(double width)
    for (int i = 0; i <= 8; ++i)
        keys->addWidget(m_keys[i], i / 3, i % 3);
    keys->addWidget(m_keys[KeyBackspace], 0, 3);
    m_keys[KeyBackspace]->setBackColor(QColor(0xFF, 0xE0, 0xB2));
    keys->addWidget(m_keys[KeyDigit0], 3, 0);
    keys->addWidget(m_keys[KeyPoint], 3, 1);
    // One row high and two columns wide, so it reaches the column that holds Borrar.
    keys->addWidget(m_keys[KeyClear], 3, 2, 1, 2);
    m_keys[KeyClear]->setBackColor(QColor(0xFF, 0xE0, 0xB2));

    auto* ok = new TouchButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    ok->setBackColor(QColor(0x2E, 0x7D, 0x32));
    ok->setForeColor(Qt::white);
    auto* cancel = new TouchButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    cancel->setBackColor(QColor(0xC6, 0x28, 0x28));
    cancel->setForeColor(Qt::white);
    for (TouchButton* b : {ok, cancel}) {
        b->setTextSize(14);
        b->setMinimumSize(150, 64);
        b->setAutoDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_display, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addLayout(keys, 1);
    layout->addLayout(buttons);
    resize(480, 520);


    // A keypad shown without SetAmount() starts from this text, and GetAmount() reads it.
    m_display->setText(QStringLiteral("0"));
}

void dlgNumber::SetAmount(double value)
{
    putDisplay(startDisplay(value));
}

double dlgNumber::GetAmount() const
{
    return keypadAmount(m_display->text());
}

KeypadDisplay dlgNumber::current() const
{
    KeypadDisplay d;
    d.text = m_display->text();
    d.cursor = m_display->cursorPosition();
    if (m_display->hasSelectedText()) {
        d.selectionStart = m_display->selectionStart();
        d.selectionLength = m_display->selectionLength();
    } else {
        // With no selection Qt reports a start of -1, so the caret position is used instead. For
        // 12.5 with the caret at the end, cursor and selectionStart are both 4.
        d.selectionStart = d.cursor;
    }
    return d;
}

void dlgNumber::putDisplay(const KeypadDisplay& d)
{
    // setText() drops the selection and moves the caret to the end, so the selection or caret has
    // to be restored after it.
    m_display->setText(d.text);
    if (d.selectionLength > 0)
        m_display->setSelection(d.selectionStart, d.selectionLength);
    else
        m_display->setCursorPosition(d.cursor);
}

void dlgNumber::pressKey(int index)
{
    KeypadDisplay d = current();
    keypadPress(d, index);
    putDisplay(d);
}

bool dlgNumber::eventFilter(QObject* watched, QEvent* event)
{
    // A tap on the display puts the caret at the end of its text.
    if (watched == m_display && event->type() == QEvent::MouseButtonRelease) {
        m_display->deselect();
        m_display->setCursorPosition(m_display->text().size());
        // Returning true ends the release event here; passed on, it would reach the line edit's
        // own mouse handling after the caret was placed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace backtools
