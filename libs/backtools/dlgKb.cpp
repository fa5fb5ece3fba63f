/*
 * Collects free texts one after another from an on-screen or physical keyboard. Keys of the
 * on-screen keyboard arrive in VKeyPress, which edits the field or confirms; every confirming
 * route ends in confirm(), which emits the text and empties the field. The dialog returns no text
 * itself, so a receiver must be connected to entryConfirmed while it runs.
 */
#include "libs/backtools/dlgKb.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace backtools {

using widgets::TouchButton;

dlgKb::dlgKb(QWidget* parent) : QDialog(parent), m_txt(new QLineEdit(this)), m_kb(new fingerkit::HStdKeyboard(this))
{
    setObjectName(QStringLiteral("dlgKb"));
    setWindowTitle(QStringLiteral("Introducir texto"));
    // No close box: the buttons say how the text ends.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    m_txt->setObjectName(QStringLiteral("txt"));
    QFont big = m_txt->font();
    big.setPointSize(20);
    big.setBold(true);
    m_txt->setFont(big);
    m_txt->setMinimumHeight(56);
    m_kb->setObjectName(QStringLiteral("kb"));
    m_kb->setOrientation(fingerkit::HStdKeyboard::Horizontal);
    m_kb->setMinimumSize(900, 330);
    connect(m_kb, &fingerkit::HStdKeyboard::VKeyPress, this, &dlgKb::VKeyPress);
    // Enter on a physical keyboard confirms and keeps the entry open, as
    // the on-screen Enter does.
    connect(m_txt, &QLineEdit::returnPressed, this, &dlgKb::confirmAndMore);

    auto* more = new TouchButton(QStringLiteral("Confirmar y otro más"), this);
    more->setObjectName(QStringLiteral("cmdOtro"));
    auto* done = new TouchButton(QStringLiteral("Confirmar y cerrar"), this);
    done->setObjectName(QStringLiteral("cmdConfirmar"));
    auto* close = new TouchButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    for (TouchButton* b : {more, done, close}) {
        b->setTextSize(13);
        b->setMinimumSize(200, 56);
        // Without this, Enter in the field would also press a dialog button on top of
        // returnPressed.
        b->setAutoDefault(false);
    }
    more->setBackColor(QColor(0x2E, 0x7D, 0x32));
    more->setForeColor(Qt::white);
    done->setBackColor(QColor(0x2E, 0x7D, 0x32));
    done->setForeColor(Qt::white);
    connect(more, &QPushButton::clicked, this, &dlgKb::confirmAndMore);
    connect(done, &QPushButton::clicked, this, &dlgKb::confirmAndClose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more);
    buttons->addWidget(done);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_txt);
    layout->addWidget(m_kb, 1);
    layout->addLayout(buttons);
    resize(960, 520);
}

void dlgKb::VKeyPress(const QString& K)
{
    // Lower case is for comparing key names only, so {Enter} and {ENTER} both match; the text
    // inserted below is K with its case kept.
    const QString key = K.toLower();
    if (key == QLatin1String("{backspace}") || key == QLatin1String("{esc}"))
        m_txt->clear();  // "Borrar" clears the whole field
    if (key == QLatin1String("{enter}"))
        confirmAndMore();
    // The clear and enter branches also end here, because their names contain a brace, so a name
    // such as {enter} is not typed as text.
    if (K.contains(QLatin1Char('{')))
        return;  // other braced keys, and "{" itself, type nothing
    m_txt->insert(K);
}

void dlgKb::confirm()
{
    const QString text = m_txt->text();
    // Trimming serves the blank test only: a text of two spaces is not emitted, while one with
    // spaces around it goes out unchanged.
    if (!text.trimmed().isEmpty())
        emit entryConfirmed(text);
    // Runs for blank input too, so stray spaces do not stay in front of the next text.
    m_txt->clear();
    m_txt->setFocus();
}

void dlgKb::confirmAndMore()
{
    confirm();
}

void dlgKb::confirmAndClose()
{
    confirm();
    accept();
}

} // namespace backtools
