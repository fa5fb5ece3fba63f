/*
 * Builds the window shared by the product-attaching dialogs and runs its list, buttons and closing
 * count. Derived classes supply what the buttons do through stepQuantity, removeChosen and
 * confirm, and fill the list with clearList, addRow and addSummary. Each list item carries two
 * texts: the trimmed one on screen and the full one under kTextRole, which decides whether the +,
 * - and Quitar buttons are enabled. Showing the dialog starts the count, a one-second timer drives
 * tick, and Cancelar and the time-out both leave through finish.
 */
#include "controls/fingerkit/modif/CompositionDialog.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/modif/CompositionList.h"
#include "framework/core/Vb.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace fingerkit::modif {

namespace {

// Holds the row's full text. The text on screen has lost its marker and trailing blanks, so rules
// about a row must read this role instead.
constexpr int kTextRole = Qt::UserRole + 1;

widgets::TouchButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new widgets::TouchButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

CompositionDialog::CompositionDialog(const char* topBarName, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_top = new eBtnsGrid(this);
    m_top->setObjectName(QLatin1String(topBarName));
    m_top->setBackColor(widgets::colorFromBgr(0x0017A7FD));
    m_top->setWidthButtons(1500);
    m_top->setHeightButtons(720); // a finger high
    m_top->setScrollStyle(eBtnsGrid::cHorizontal);
    m_top->setBehaviourStyle(eBtnsGrid::cOptions);
    m_top->setMinimumHeight(vb::TwipsToPixels(900));
    layout->addWidget(m_top);

    auto* body = new QHBoxLayout;
    m_productos = new eBtnsGrid(this);
    m_productos->setObjectName(QStringLiteral("gbProductos"));
    m_productos->setBackColor(widgets::colorFromBgr(0x00C2F2FC));
    m_productos->setWidthButtons(1450);
    m_productos->setHeightButtons(900);
    m_productos->setScrollStyle(eBtnsGrid::cVertical);
    m_productos->setBehaviourStyle(eBtnsGrid::cNormal);
    body->addWidget(m_productos, 1);

    auto* side = new QVBoxLayout;
    m_above = new QVBoxLayout;
    side->addLayout(m_above);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstOrden"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    m_lista->setFont(fixed);
    // pointSize() is -1 for a font sized in pixels, so 10 stands in as the starting size for
    // fitListFont.
    m_listPoints = fixed.pointSize() > 0 ? fixed.pointSize() : 10;
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The room for a row depends on the viewport, which changes size apart from the dialog, so its
    // resize events are watched directly.
    m_lista->viewport()->installEventFilter(this);
    connect(m_lista, &QListWidget::currentRowChanged, this, &CompositionDialog::applyClickRule);
    side->addWidget(m_lista);
    m_below = new QVBoxLayout;
    side->addLayout(m_below);

    auto* tools = new QGridLayout;
    m_mas = namedButton("cmdMas", QStringLiteral("+"), this);
    m_menos = namedButton("cmdMenos", QStringLiteral("-"), this);
    m_quitar = namedButton("cmdQuitar", QStringLiteral("&Quitar"), this);
    auto* arriba = namedButton("cmdArriba", QStringLiteral("▲"), this);
    auto* abajo = namedButton("cmdAbajo", QStringLiteral("▼"), this);
    auto* aceptar = namedButton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    auto* cancelar = namedButton("cmdCancelar", QStringLiteral("&Cancelar"), this);
    tools->addWidget(m_mas, 0, 0);
    tools->addWidget(m_menos, 0, 1);
    tools->addWidget(m_quitar, 0, 2);
    tools->addWidget(arriba, 1, 0);
    tools->addWidget(abajo, 1, 1);
    tools->addWidget(aceptar, 2, 0, 1, 2);
    tools->addWidget(cancelar, 2, 2);
    side->addLayout(tools);
    body->addLayout(side, 1);
    layout->addLayout(body, 1);

    // The hooks are pure virtual here. They are called from lambdas at click time, when the
    // derived object exists, and not from this constructor.
    connect(m_mas, &QAbstractButton::clicked, this, [this] { stepQuantity(1); });
    connect(m_menos, &QAbstractButton::clicked, this, [this] { stepQuantity(-1); });
    connect(m_quitar, &QAbstractButton::clicked, this, [this] { removeChosen(); });
    for (auto [button, delta] : {std::pair{arriba, -1}, std::pair{abajo, 1}})
        connect(button, &QAbstractButton::clicked, this, [this, delta = delta] {
            // The arrows move the selection, not the product. With no current row (-1), down goes
            // to row 0 and up gives -2, which is ignored, as is a step past either end.
            const int row = m_lista->currentRow() + delta;
            if (row >= 0 && row < m_lista->count())
                selectRow(row);
            m_lista->setFocus();
        });
    connect(aceptar, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(cancelar, &QAbstractButton::clicked, this, [this] { finish(false); });

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CompositionDialog::tick);
    // As large as the order control it serves, so that the product bar and
    // the list show their texts.
    resize(vb::TwipsToPixels(9105), vb::TwipsToPixels(6585));
}

QLabel* CompositionDialog::addLabel(const char* name, const QString& text, bool aboveList)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    (aboveList ? m_above : m_below)->addWidget(label);
    return label;
}

// Each showing starts the count again, so a dialog that is reused does not inherit the time spent
// earlier.
void CompositionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_countdown.start();
    m_timer->start();
}

void CompositionDialog::tick()
{
    // The timer keeps firing during a pause. Returning before m_countdown.tick() is what holds the
    // count, which then goes on from where it stood.
    if (countPaused())
        return;
    if (m_countdown.tick())
        finish(false);
}

void CompositionDialog::finish(bool accepted)
{
    // Set before accept() or reject(), because those emit signals and end exec(), and whoever runs
    // next may read Aceptado.
    Aceptado = accepted;
    m_timer->stop();
    if (accepted)
        accept();
    else
        reject();
}

void CompositionDialog::clearList()
{
    m_lista->clear();
}

void CompositionDialog::addRow(const QString& text)
{
    // Giving m_lista as the parent inserts the item at the end and makes the list its owner.
    auto* item = new QListWidgetItem(shownRow(text), m_lista);
    item->setData(kTextRole, text);
    fitListFont();
}

void CompositionDialog::addSummary(Currency adicional)
{
    // LineasResumen puts the marker after a tab. Only the part before the tab is shown, while the
    // whole line goes under kTextRole, where applyClickRule finds the marker.
    for (const QString& line : LineasResumen(adicional)) {
        auto* item = new QListWidgetItem(shownRow(line.section(u'\t', 0, 0)), m_lista);
        item->setData(kTextRole, line);
    }
    fitListFont();
}

QString CompositionDialog::shownRow(QString text)
{
    // The blanks that fill a row's last column take no room on screen.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void CompositionDialog::fitListFont()
{
    // The rows are columns of fixed-width text: on a narrow list the font
    // gets smaller, down to 7 points, rather than the rows being cut.
    int widest = 0;
    // Measuring restarts from the full size and not from the current one, so the font can grow
    // back when the list widens or its long rows go. If the widest row needs 350 pixels at 10
    // points and 280 at 8, a room of 300 stops the loop at 8, provided 9 is still too wide.
    QFont font = m_lista->font();
    font.setPointSize(m_listPoints);
    for (int row = 0; row < m_lista->count(); ++row)
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(m_lista->item(row)->text()));
    const int room = m_lista->viewport()->width() - 8;
    int points = m_listPoints;
    while (points > 7 && widest > room) {
        --points;
        font.setPointSize(points);
        widest = 0;
        for (int row = 0; row < m_lista->count(); ++row)
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(m_lista->item(row)->text()));
    }
    if (font.pointSize() != m_lista->font().pointSize())
        m_lista->setFont(font);
}

bool CompositionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lista->viewport() && event->type() == QEvent::Resize)
        fitListFont();
    // The event is passed on after the refit, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void CompositionDialog::selectRow(int row)
{
    // setCurrentRow emits currentRowChanged only when the row really changes. The direct call
    // brings the buttons up to date when the same row is chosen again.
    m_lista->setCurrentRow(row);
    applyClickRule();
}

void CompositionDialog::setToolsEnabled(bool enabled)
{
    for (auto* button : {m_mas, m_menos, m_quitar})
        button->setEnabled(enabled);
}

int CompositionDialog::selectedRow() const
{
    // In Qt an item can be current without being selected, so both are checked before its row
    // counts as chosen.
    const QListWidgetItem* item = m_lista->currentItem();
    return item && item->isSelected() ? m_lista->row(item) : -1;
}

void CompositionDialog::applyClickRule()
{
    const QListWidgetItem* item = m_lista->currentItem();
    // With no current item the buttons stay enabled, so stepQuantity and removeChosen can be
    // called while selectedRow() is -1.
    setToolsEnabled(!item || RenglonSeleccionable(item->data(kTextRole).toString()));
}

} // namespace fingerkit::modif
