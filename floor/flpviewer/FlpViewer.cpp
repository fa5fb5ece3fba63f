/*
 * Shows a zone as a paper widget with one button per table, and holds the selection as a 1-based
 * index. ShowZona rebuilds the buttons in the order of the zone's Mesas, so a position found by
 * lookUp in the model is also the index VM takes. A press, SelectByID and a valid IdxMesaSel all
 * end in select(), which places the frame and then emits OnTableClick. A handler of that signal
 * may redraw or delete the viewer, so the press code checks that the viewer is still there before
 * touching it again.
 */
#include "floor/flpviewer/FlpViewer.h"
#include "framework/widgets/BgrColor.h"

#include "floor/floorlogic/FloorGeometry.h"
#include "framework/core/Vb.h"
#include "framework/widgets/TouchButton.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>

namespace floorplan {

using floorlogic::cMesa;
using widgets::TouchButton;

namespace {

int marginPixels()
{
    return vb::TwipsToPixels(floorlogic::kPaperMarginTwips);
}

// A length or position in whole pixels, kept within what a widget can take
// (a stored position may be any 32-bit number).
int pixels(double value)
{
    // The clamp comes before the rounding, because qRound cannot turn a double beyond the int
    // range into an int. X = 2147483647 percent of a 600-pixel paper is about 12.9 billion and
    // becomes QWIDGETSIZE_MAX.
    return qRound(std::clamp(value, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
}

// A caption shows the ID as it is: an "&" is no mnemonic.
QString captionFor(const QString& id)
{
    return QString(id).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The selection frame: a solid rectangle kept just under the selected
// button and a margin larger each way, so it shows as a frame around it.
class SelectionFrame : public QWidget
{
public:
    explicit SelectionFrame(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Selector"));
        // The frame reaches a margin beyond its button and can cover part of a neighbour, so mouse
        // events must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // An explicit hide keeps the frame hidden when its parent is shown.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 160));
    }
};

} // namespace

// The floor area: the zone's colour, and its picture stretched over it.
class FlpViewer::Paper : public QWidget
{
public:
    explicit Paper(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("picPaper")); }

    void setBackground(const QColor& color, const QString& pictureFile)
    {
        m_color = color;
        // The old picture is dropped first; otherwise a zone without a picture file would keep the
        // previous zone's.
        m_picture = QPixmap();
        QString file = pictureFile.trimmed();
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!file.isEmpty())
            m_picture.load(file);  // a missing or unreadable file leaves the plain colour
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The colour goes under the picture and shows through where that is transparent.
        p.fillRect(rect(), m_color);
        if (!m_picture.isNull())
            p.drawPixmap(rect(), m_picture);
    }

private:
    QColor m_color = Qt::white;
    QPixmap m_picture;
};

// The paper must exist before the frame, which is its child; their declaration order in the class
// ensures it. Qt's parent ownership deletes both.
FlpViewer::FlpViewer(QWidget* parent) : QWidget(parent), m_paper(new Paper(this)), m_selector(new SelectionFrame(m_paper))
{
    setObjectName(QStringLiteral("FlpViewer"));
    placePaper();
}

FlpViewer::~FlpViewer() = default;

QWidget* FlpViewer::paper() const
{
    return m_paper;
}

TouchButton* FlpViewer::VM(int index) const
{
    // Both 0 (no match) and -1 (selection cleared) give nullptr, so callers can pass such an index
    // without testing it first.
    return index >= 1 && index <= ButtonCount() ? m_buttons.at(index - 1).button : nullptr;
}

int FlpViewer::lookUp(const QString& id) const
{
    if (!m_zona)
        return 0;
    const QString wanted = id.toLower();
    const QList<cMesa*> mesas = m_zona->Mesas()->items();
    for (int i = 0; i < mesas.size(); ++i)
        if (mesas.at(i)->ID().toLower() == wanted)
            return i + 1;
    return 0;
}

FlpViewer::TableButton* FlpViewer::buttonFor(const QString& id)
{
    const int k = lookUp(id);
    // The bounds check covers a table added to the zone since the last drawing, which has no
    // button yet. The pointer leads into m_buttons and must not be kept across a redraw.
    return k >= 1 && k <= ButtonCount() ? &m_buttons[k - 1] : nullptr;
}

const FlpViewer::TableButton* FlpViewer::buttonFor(const QString& id) const
{
    return const_cast<FlpViewer*>(this)->buttonFor(id);
}

void FlpViewer::placePaper()
{
    const QRect area = contentsRect();
    const floorlogic::PaperRect p = floorlogic::fitPaper(static_cast<float>(area.width()),
                                                         static_cast<float>(area.height()),
                                                         static_cast<float>(marginPixels()));
    // fitPaper knows only the size of the area, so its origin is added here. An area of 1212 x 412
    // with 6-pixel margins gives a 600 x 400 paper at (306, 6).
    m_paper->setGeometry(area.x() + qRound(p.left), area.y() + qRound(p.top), qRound(p.width), qRound(p.height));
}

void FlpViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // ShowZona returns early without a zone, so the paper is fitted here as well.
    placePaper();
    ShowZona();
}

void FlpViewer::removeButtons()
{
    // Each button is hidden, disconnected and stripped of its name before it goes, so one that
    // waits for deleteLater can neither select anything nor be found as "VM".
    for (int k = ButtonCount(); k >= 1; --k) {
        TouchButton* b = m_buttons.at(k - 1).button;
        b->setTag(QVariant());
        b->hide();
        b->disconnect(this);
        b->setObjectName(QString());
        // A button may be the one whose press is being handled (a host that
        // redraws from OnTableClick): it goes once that press is over.
        if (m_pressing)
            b->deleteLater();
        else
            delete b;
    }
    m_buttons.clear();
}

// Sizes follow the paper's present size, so the paper must be placed first. On 600 x 400, a table
// at 25/50 with W and H 1 gets (150, 200) and 48 x 32. A colour set through Color is overwritten;
// the enabled state is left alone.
void FlpViewer::drawButton(TouchButton& button, const cMesa& mesa, bool place)
{
    button.setTag(mesa.ID());
    button.setCaption(captionFor(mesa.ID()));
    button.setBackColor(widgets::colorFromBgr(floorlogic::DistintivoRGB(mesa.Bandera)));
    const floorlogic::ButtonRect r =
        floorlogic::tableButtonRect(mesa.X, mesa.Y, mesa.W, mesa.H, m_paper->width(), m_paper->height());
    if (place)
        button.setGeometry(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
    else
        button.resize(pixels(r.width), pixels(r.height));
}

void FlpViewer::ShowZona()
{
    if (!m_zona)
        return;
    floorlogic::cZona& zona = *m_zona;
    placePaper();
    removeButtons();
    m_paper->setBackground(widgets::colorFromBgr(static_cast<quint32>(zona.Color)), zona.ArchivoImagen);

    const QList<cMesa*> mesas = zona.Mesas()->items();
    m_buttons.reserve(mesas.size());
    for (int k = 1; k <= mesas.size(); ++k) {
        auto* b = new TouchButton(m_paper);
        b->setObjectName(QStringLiteral("VM"));
        b->setProperty("Index", k);
        // With no minimum size, a table whose W and H are 0 really gets a 0 x 0 button.
        b->setMinimumSize(0, 0);
        drawButton(*b, *mesas.at(k - 1), true);
        // The index is searched at press time by the button's address. Having this as context lets
        // removeButtons cut the connection with disconnect(this).
        connect(b, &QAbstractButton::pressed, this, [this, b] {
            for (int i = 0; i < ButtonCount(); ++i) {
                if (m_buttons.at(i).button != b)
                    continue;
                // The host's handler may redraw, or even close the screen.
                const QPointer<FlpViewer> alive(this);
                // Set before select(), so that a redraw from the host's handler defers the
                // deletion of this button.
                m_pressing = true;
                // Raised first, since markSelection puts the frame directly under the button and
                // both should lie above the neighbours.
                b->raise();
                select(i + 1);
                if (alive)
                    m_pressing = false;
                // The handler may have replaced m_buttons or deleted the viewer, so the loop must
                // not go on.
                return;
            }
        });
        // A child created under a visible parent stays hidden until it is shown.
        b->show();
        b->raise();
        m_buttons.append({b, 0});
    }
    // Hides the frame, which still has an old button's geometry, and sets the index to 0 without
    // OnTableClick.
    select(0);
    // Emitted last, when buttons and selection are complete, so the handler can colour and disable
    // tables by ID.
    emit OnShowZone(zona.ID());
}

quint32 FlpViewer::DistintivoRGB(qint16 i) const
{
    return floorlogic::DistintivoRGB(i);
}

void FlpViewer::markSelection()
{
    TouchButton* b = VM(m_idxMesaSel);
    if (!b) {
        m_selector->hide();
        return;
    }
    const int m = marginPixels();
    m_selector->setGeometry(b->geometry().adjusted(-m, -m, m, m));
    m_selector->show();
    // stackUnder needs siblings; the frame and the buttons are all children of the paper.
    m_selector->stackUnder(b);
}

void FlpViewer::select(int index)
{
    // Any index without a button becomes 0 here, which is why setIdxMesaSel stores such values
    // itself.
    if (index < 1 || index > ButtonCount()) {
        m_selector->hide();
        m_idxMesaSel = 0;
        return;
    }
    m_idxMesaSel = static_cast<qint16>(index);
    markSelection();
    m_selectedId = VM(index)->tagText();
    emit OnTableClick(m_selectedId);
}

void FlpViewer::setIdxMesaSel(qint16 iIdxMesaSel)
{
    // Selecting by index neither raises the button nor asks whether it is enabled, unlike
    // SelectByID.
    if (iIdxMesaSel >= 1 && iIdxMesaSel <= ButtonCount()) {
        select(iIdxMesaSel);
        return;
    }
    // Nothing to mark: the value is only kept.
    m_selector->hide();
    m_idxMesaSel = iIdxMesaSel;
}

bool FlpViewer::ConfigMesa(const QString& ID, qint16 ColorId)
{
    const int k = lookUp(ID);
    if (k < 1)
        return false;
    cMesa* mesa = m_zona->Mesas()->Item(k);
    mesa->Bandera = ColorId;
    if (TouchButton* b = VM(k)) {
        drawButton(*b, *mesa, false);
        // The host may have changed W or H in the model, so the frame is fitted again to the
        // resized button.
        if (k == m_idxMesaSel)
            markSelection();
    }
    return true;
}

void FlpViewer::Color(const QString& IDMesa, bool DefaultColor, quint32 mColor)
{
    TableButton* t = buttonFor(IDMesa);
    if (!t)
        return;
    // GetMesa cannot be null here: a button was found, so the same lookup has matched. The model
    // keeps its Bandera, which is what lets the default colour return.
    const quint32 color = DefaultColor ? floorlogic::DistintivoRGB(GetMesa(IDMesa)->Bandera) : mColor;
    t->button->setBackColor(widgets::colorFromBgr(color));
}

void FlpViewer::EnabledBtn(const QString& IDMesa, bool V)
{
    if (TableButton* t = buttonFor(IDMesa))
        t->button->setEnabled(V);
}

bool FlpViewer::IsEnabled(const QString& IDMesa) const
{
    if (IDMesa.isEmpty())
        return false;
    const TableButton* t = buttonFor(IDMesa);
    // Asked relative to the paper, so disabling the whole viewer does not make its tables count as
    // disabled.
    return t && t->button->isEnabledTo(m_paper);
}

void FlpViewer::SetHelpContextID(const QString& IDMesa, qint32 V)
{
    if (TableButton* t = buttonFor(IDMesa))
        t->helpContext = V;
}

qint32 FlpViewer::GetHelpContextID(const QString& IDMesa) const
{
    const TableButton* t = buttonFor(IDMesa);
    return t ? t->helpContext : 0;
}

QString FlpViewer::GetSelIDMesa() const
{
    const TouchButton* b = VM(m_idxMesaSel);
    // Read from the button's tag, so it still answers after the zone has been taken away.
    return b ? b->tagText() : QString();
}

void FlpViewer::SelectByID(const QString& IDMesa)
{
    if (IDMesa.isEmpty())
        return;
    const int k = lookUp(IDMesa);
    TouchButton* b = VM(k);
    if (!b || !b->isEnabledTo(m_paper))
        return;
    b->raise();
    select(k);
}

void FlpViewer::AnythingSelected()
{
    m_selector->hide();
    setIdxMesaSel(-1);
}

cMesa* FlpViewer::GetMesaSel() const
{
    return m_zona && m_idxMesaSel >= 1 ? m_zona->Mesas()->Item(m_idxMesaSel) : nullptr;
}

cMesa* FlpViewer::GetMesa(const QString& ID) const
{
    const int k = lookUp(ID);
    return k >= 1 ? m_zona->Mesas()->Item(k) : nullptr;
}

void FlpViewer::ChangeID(const QString& LastID, const QString& NewID)
{
    const int k = lookUp(LastID);
    if (k < 1)
        return;
    cMesa* mesa = m_zona->Mesas()->Item(k);
    mesa->setID(NewID);
    if (TouchButton* b = VM(k)) {
        // Taken from the model, not from NewID, because setID may store it differently: " B&2 " is
        // kept as "B&2".
        b->setTag(mesa->ID());
        b->setCaption(captionFor(mesa->ID()));
    }
}

void FlpViewer::Update(cMesa* M)
{
    if (!M)
        return;
    const int k = lookUp(M->ID());
    TouchButton* b = VM(k);
    if (!b)
        return;
    // M need not belong to the zone; only its ID has to match. The zone's own table is left
    // unchanged.
    drawButton(*b, *M, false);
    if (k == m_idxMesaSel)
        markSelection();
}

} // namespace floorplan
