/*
 * Edits the indications of one order line on two pages, option bars and ingredient quantities,
 * above a shared notes field. LoadData clears what the former line left, fills up to four bars,
 * and then presses the buttons named in the line's notes. Touches are recorded in m_bars as they
 * happen, and nothing goes to the line until ok writes bars, quantities and notes together. The
 * position of a bar is its index in m_grids, m_labels, m_bars and m_barKeys alike, and shown bars
 * take the first positions without gaps, which layoutPanel relies on.
 */
#include "controls/fingerkit/modif/ctrIndicaciones.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/ctrCantIngredientes.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QLabel>

#include <algorithm>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace fingerkit::modif {

namespace {

// OK's and cancel's width beside the notes.
constexpr int kFootButtonWidth = 2100;

widgets::TouchButton* namedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new widgets::TouchButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

ctrIndicaciones::ctrIndicaciones(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrIndicaciones"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_title = new QLabel(QStringLiteral("Indicaciones"), this);
    m_title->setObjectName(QStringLiteral("lblReceta"));
    layout->addWidget(m_title);
    auto* pages = new QHBoxLayout;
    m_pageIndications = namedButton(QStringLiteral("BtnIndicaciones"), QStringLiteral("Indicaciones"), this);
    m_pageIngredients = namedButton(QStringLiteral("BtnCanIngr"), QStringLiteral("Cantidad de ingredientes"), this);
    pages->addWidget(m_pageIndications);
    pages->addWidget(m_pageIngredients);
    layout->addLayout(pages);

    m_indications = new QWidget(this);
    m_indications->setObjectName(QStringLiteral("PicIndicaciones"));
    m_indications->installEventFilter(this);
    for (int i = 0; i < kBarCount; ++i) {
        auto* grid = new eBtnsGrid(m_indications);
        grid->setObjectName(QStringLiteral("eBtnsGrid%1").arg(i + 1));
        grid->hide();
        // Column 0 of a bar's grid is the option text and column 1 the bar's name. The row kept on
        // the button is the slot that choose records into.
        connect(grid, &eBtnsGrid::EachItem, this, [grid](GridButton* button, int row) {
            const QString text = grid->getItem(row, 0).toString();
            button->setCaption(text);
            button->setTag(text);
            button->setHelpContextID(row);
        });
        connect(grid, &eBtnsGrid::OnClick, this, [this, i](GridButton* button) { choose(i, button); });
        m_grids[static_cast<size_t>(i)] = grid;
        auto* label = new QLabel(m_indications);
        label->setObjectName(QStringLiteral("lblBarName%1").arg(i));
        label->hide();
        m_labels[static_cast<size_t>(i)] = label;
    }
    layout->addWidget(m_indications);
    m_ingredients = new ctrCantIngredientes(this);
    m_ingredients->hide();
    layout->addWidget(m_ingredients);
    connect(m_pageIndications, &QAbstractButton::clicked, this, [this] {
        m_ingredients->hide();
        m_indications->show();
    });
    connect(m_pageIngredients, &QAbstractButton::clicked, this, [this] {
        m_indications->hide();
        m_ingredients->show();
        // Shown, its list takes the touch style's least height: the pages
        // make room for it.
        layoutPanel();
    });

    // The foot: the notes, and OK and cancel at the right of them, so that
    // the page above keeps the room of a row of buttons (the ingredients'
    // list its four rows above the docked keyboard).
    auto* foot = new QHBoxLayout;
    auto* notesArea = new QVBoxLayout;
    auto* notesCaption = new QLabel(QStringLiteral("Notas:"), this);
    notesCaption->setObjectName(QStringLiteral("lblNotas"));
    notesArea->addWidget(notesCaption);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("txtNotas"));
    // Where the room is short the notes give it up first, down to a line a
    // finger high.
    m_notes->setMinimumHeight(widgets::kTouchSize);
    notesArea->addWidget(m_notes, 1);
    foot->addLayout(notesArea, 1);
    m_ok = namedButton(QStringLiteral("btnOK"), QStringLiteral("&Aceptar"), this);
    m_cancel = namedButton(QStringLiteral("btnCancel"), QStringLiteral("&Cancelar"), this);
    for (widgets::TouchButton* button : {m_ok, m_cancel}) {
        button->setMinimumWidth(vb::TwipsToPixels(kFootButtonWidth));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        foot->addWidget(button, 0, Qt::AlignBottom);
    }
    layout->addLayout(foot, 1);
    connect(m_ok, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(m_cancel, &QAbstractButton::clicked, this, &ctrIndicaciones::OnCancel);
}

void ctrIndicaciones::SetTitle(const QString& S)
{
    m_title->setText(S);
}

QString ctrIndicaciones::title() const
{
    return m_title->text();
}

QObject* ctrIndicaciones::FocusedObject() const
{
    return m_notes;
}

eBtnsGrid* ctrIndicaciones::grid(int position) const
{
    return position >= 0 && position < kBarCount ? m_grids[static_cast<size_t>(position)] : nullptr;
}

// Takes the bars assigned to the product itself and those assigned to its line; AsignadoA tells
// which of the two keys applies. A failed query gives nullopt and a product without bars an empty
// list, so that the caller warns about the failure alone.
std::optional<QList<BarDefinition>> ctrIndicaciones::AssignedBars(db::Connection* connection, qint32 pkProducto,
                                                                  qint32 linea)
{
    // Ordered by the assignment so that both engines show the same bars in
    // the same places when more than four are assigned.
    auto rows = AbrirRecordset(connection,
                               QStringLiteral("SELECT Sys_PK, Nombre, Tipo, Opciones FROM qBarrasTlvn "
                                              "WHERE (AsignadoA<>0 AND PKAsignadoA=?) "
                                              "OR (AsignadoA=0 AND PKAsignadoA=?) ORDER BY IAsignacion"),
                               {pkProducto, linea});
    if (!rows)
        return std::nullopt;
    QList<BarDefinition> bars;
    for (; !rows->eof(); rows->MoveNext())
        bars << BarDefinition{ValorCampo(*rows, QStringLiteral("Sys_PK")).toInt(),
                              ValorCampo(*rows, QStringLiteral("Nombre")).toString(),
                              ValorCampo(*rows, QStringLiteral("Tipo")).toInt(),
                              ValorCampo(*rows, QStringLiteral("Opciones")).toString()};
    return bars;
}

// An item without a product needs no query and goes straight to the other overload, which empties
// the notes and answers false. When the bars cannot be read the panel still opens with ingredients
// and notes, after a warning.
bool ctrIndicaciones::LoadData(cItemAB* item, qint32 linea)
{
    if (!item || item->PKProducto < 1)
        return LoadData(item, QList<BarDefinition>{});
    const auto bars = AssignedBars(m_connection, item->PKProducto, linea);
    if (!bars)
        ui::msgBox(this, QStringLiteral("No se pudieron leer las barras de indicaciones."), ui::Icon::Warning);
    return LoadData(item, bars.value_or(QList<BarDefinition>{}));
}

bool ctrIndicaciones::LoadData(cItemAB* item, const QList<BarDefinition>& bars)
{
    m_notes->clear();
    m_item = item;
    if (!item || item->PKProducto < 1)
        return false;

    // Buttons, slots and keys of the former line are cleared for all four positions, including
    // those the new line will not use; a button left pressed would show a choice nobody made for
    // this line.
    for (int i = 0; i < kBarCount; ++i) {
        eBtnsGrid* g = m_grids[static_cast<size_t>(i)];
        for (int r = 0; r < g->Rows(); ++r)
            if (GridButton* button = g->GetButton(r))
                button->setValue(false);
        g->hide();
        m_labels[static_cast<size_t>(i)]->clear();
        IndicationBar& bar = m_bars[static_cast<size_t>(i)];
        bar.Visible = false;
        bar.Indicaciones.fill(QString());
        m_barKeys[static_cast<size_t>(i)] = 0;
    }
    int position = 0;
    for (const BarDefinition& bar : bars) {
        if (position >= kBarCount)
            break;
        // A bar assigned both to the product and to its line comes twice and is shown once: keys
        // 7, 7, 9 fill positions 0 and 1 with 7 and 9. The search stops at the filled positions,
        // since the zeros behind them are no keys.
        if (std::find(m_barKeys.begin(), m_barKeys.begin() + position, bar.key) != m_barKeys.begin() + position)
            continue;
        fillBar(position++, bar);
    }

    m_ingredients->LoadIngredients(m_connection, item->PKProducto, *item);
    // The buttons of a bar exist once its grid is laid out.
    layoutPanel();

    // ApplyBarsText has already recorded the choices in m_bars; what remains is to show them on
    // the buttons.
    for (const RestoredChoice& pressed : ApplyBarsText(m_bars, item->Notas))
        if (GridButton* button = m_grids[static_cast<size_t>(pressed.bar)]->GetButton(pressed.row))
            button->setValue(true);
    // The notes field gets just the free part. The part about the bars is written anew from m_bars
    // at OK, so showing it here would let it be saved twice.
    m_notes->setPlainText(NotasLibres(item->Notas));
    layoutPanel();
    return true;
}

void ctrIndicaciones::fillBar(int position, const BarDefinition& definition)
{
    IndicationBar& bar = m_bars[static_cast<size_t>(position)];
    bar.Nombre = definition.Nombre;
    // Type 0 allows one choice at a time; any other value is taken as a check-box bar.
    bar.Tipo = definition.Tipo == 0 ? enumBehaviourStyles::cOptions : enumBehaviourStyles::cCheckBox;
    bar.Visible = true;
    bar.Opciones.clear();
    // Splitting an empty text would give one empty option and so a blank button; hence the test.
    if (!definition.Opciones.isEmpty())
        for (const QString& option : definition.Opciones.split(u','))
            bar.Opciones << DesescaparIndicacion(option);
    m_barKeys[static_cast<size_t>(position)] = definition.key;

    eBtnsGrid* g = m_grids[static_cast<size_t>(position)];
    g->setBehaviourStyle(bar.Tipo == enumBehaviourStyles::cOptions ? eBtnsGrid::cOptions : eBtnsGrid::cCheckBox);
    g->RedimArray(static_cast<int>(bar.Opciones.size()), 2);
    for (int r = 0; r < bar.Opciones.size(); ++r) {
        g->LetItem(r, 0, bar.Opciones.at(r));
        // The name is repeated on each row because layoutPanel takes the bar's caption from the
        // first one.
        g->LetItem(r, 1, bar.Nombre);
    }
    g->show();
}

void ctrIndicaciones::choose(int position, GridButton* button)
{
    // Recorded against the bar touched, so two bars of one name stay apart.
    const int row = button->HelpContextID();
    RecordChoice(m_bars[static_cast<size_t>(position)], row,
                 m_grids[static_cast<size_t>(position)]->getItem(row, 0).toString(), button->Value());
}

int ctrIndicaciones::shownBars() const
{
    return static_cast<int>(std::count_if(m_bars.begin(), m_bars.end(), [](const IndicationBar& b) { return b.Visible; }));
}

void ctrIndicaciones::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

// Setting the page's height in layoutPanel can raise this event again; the m_layingOut flag ends
// that circle.
bool ctrIndicaciones::eventFilter(QObject* watched, QEvent* event)
{
    // The page gets its width from the panel's layout after the panel's own
    // resize: the bars follow it.
    if (watched == m_indications && event->type() == QEvent::Resize)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

// Works out the page height first and places the bars on it afterwards. It has to run whenever the
// shown bars, the page in front or the panel's size change.
void ctrIndicaciones::layoutPanel()
{
    const int n = shownBars();
    // Each page as designed where the panel has the room, else as low as
    // its bars and buttons a finger high allow; the notes take the rest.
    const int design = vb::TwipsToPixels(IndicationsPageHeight(n));
    // The ingredient list's own least height counts too, since both pages are given one height.
    const int least = std::max(vb::TwipsToPixels(IndicationsPageLeast(n, vb::PixelsToTwips(widgets::kTouchSize))),
                               m_ingredients->minimumSizeHint().height());
    int page = std::max(least, design);
    if (m_layingOut)
        return;
    const QScopedValueRollback<bool> layingOut(m_layingOut, true);
    if (QLayout* rows = layout()) {
        // What the rest of the panel needs: the panel's least height less
        // that of the page in front.
        const QWidget* front = m_ingredients->isVisibleTo(this) ? static_cast<QWidget*>(m_ingredients) : m_indications;
        const int others = rows->minimumSize().height() - front->minimumHeight();
        // With least 150, design 300 and 200 for the rest, a panel 600 high gives 400, cut to 300;
        // one 400 high gives 200; one 300 high gives 100, raised to 150. The upper bound takes the
        // larger of the two because clamp needs its limits in order.
        page = std::clamp(height() - others, least, std::max(least, design));
    }
    // Both pages get the same height, so the notes and buttons below do not move when the page is
    // changed.
    m_indications->setFixedHeight(page);
    m_ingredients->setFixedHeight(page);
    const int pageHeight = vb::PixelsToTwips(page);
    // The bars fill the page they stand on.
    const int w = std::max(0, vb::PixelsToTwips(m_indications->width()) - 200);
    const BarsLayout bars = LayoutBars(n, pageHeight - 400, w);
    for (int k = 0; k < kBarCount; ++k) {
        eBtnsGrid* g = m_grids[static_cast<size_t>(k)];
        g->setWidthButtons(static_cast<float>(bars.buttonWidth));
        QLabel* label = m_labels[static_cast<size_t>(k)];
        label->setVisible(k < n);
        // LayoutBars gives one top per shown bar, so positions beyond them have no place to be
        // set.
        if (k >= bars.tops.size())
            continue;
        g->setHeightButtons(static_cast<float>(bars.buttonHeight));
        g->setGeometryTwips(100, bars.tops.at(k), w, bars.barHeight);
        g->GoToPage(1);
        label->setText(g->getItem(0, 1).toString());
        // The first grid stands at 225 and its caption 250 higher, at -25, so the top is held at 0
        // to keep the caption on the page.
        label->setGeometry(vb::TwipsToPixels(100), std::max(0, vb::TwipsToPixels(bars.labelTops.at(k))),
                           vb::TwipsToPixels(w), vb::TwipsToPixels(240));
    }
}

// The line is written before OnOK is emitted, so whoever receives the signal finds notes and
// quantities up to date. Without a line nothing is written or emitted.
void ctrIndicaciones::ok()
{
    if (m_item && SaveToItem(*m_item, m_bars, m_ingredients->rows(), m_notes->toPlainText()))
        emit OnOK();
}

} // namespace fingerkit::modif
