#pragma once

#include "controls/fingerkit/KeyTable.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace widgets {
class ButtonGrid;
class TouchButton;
} // namespace widgets

namespace fingerkit {

// An on-screen keyboard for touch screens. It owns no text field: every key
// raises VKeyPress with a text that names the key (braced names for special
// keys, "{Enter}", "{Backspace}", ...; any other key its own character), and
// the host decides what to do with it. With a target set the keys are also
// typed into that widget.
//
// The letters come in three pages cycled by a page key (upper case, lower
// case, symbols), in alphabetical or QWERTY order as the workstation setting
// "QwertyMode" said when the keyboard was created. The keys are laid out for
// a wide (Horizontal) or a tall (Vertical) shape at every resize.
class HStdKeyboard : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(eCtrOrientations Orientation READ Orientation WRITE setOrientation)
public:
    enum eCtrOrientations { Horizontal = 0, Vertical = 1 };
    Q_ENUM(eCtrOrientations)

    explicit HStdKeyboard(QWidget* parent = nullptr);

    eCtrOrientations Orientation() const { return m_orientation; }
    // Takes effect at the next resize; reported through PropertyChanged.
    void setOrientation(eCtrOrientations orientation);

    int currentPage() const { return m_page; }
    LetterOrder letterOrder() const { return m_order; }

    // A script's event proxy: every key pressed is raised through it as the
    // event "VKeyPress" with the keys as its data (a control that a script
    // places on the main window reports so).
    Q_INVOKABLE void SetProxyEvents(QObject* proxy) { m_proxy = proxy; }

    // Where the keys are also typed (see KeySender); nullptr for none.
    void setTarget(QWidget* target) { m_target = target; }
    QWidget* target() const { return m_target; }

    // The geometry last given to a child control, in twips ({} when none).
    QRect placementTwips(const QString& control) const { return m_placed.value(control); }

    // The smallest size at which the layout of the orientation gives every
    // key at least a finger's size.
    QSize minimumSizeHint() const override;

signals:
    void VKeyPress(const QString& K);
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QObject> m_proxy;
    void layoutHorizontal(int W, int H);
    void layoutVertical(int W, int H);
    // Places a child at a rectangle in twips; a negative size is refused and
    // the child keeps its place.
    void place(QWidget* control, int left, int top, int width, int height);
    QRect placed(QWidget* control) const { return m_placed.value(control->objectName()); }
    void fillLetterKeys();
    void press(const QString& keys);

    widgets::ButtonGrid* m_numbers;
    widgets::ButtonGrid* m_keys1;
    widgets::ButtonGrid* m_keys2;
    widgets::ButtonGrid* m_keys4;
    widgets::ButtonGrid* m_alfa;
    widgets::TouchButton* m_enter;
    widgets::TouchButton* m_space;
    QHash<QString, QRect> m_placed;
    KeyTable m_table;
    LetterOrder m_order = LetterOrder::Alphabetical;
    eCtrOrientations m_orientation = Horizontal;
    int m_page = 1;
    QPointer<QWidget> m_target;
};

} // namespace fingerkit
