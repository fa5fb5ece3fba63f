#pragma once

#include "controls/fingerkit/GridPages.h"
#include "framework/widgets/TouchButton.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <array>

namespace fingerkit {

// A button of the paged grid: the touch button with the members a grid sets
// on all its buttons by name. Position and size are in twips.
class GridButton : public widgets::TouchButton
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisibleSetting WRITE setVisibleSetting)
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(double Height READ Height WRITE setHeight)
    Q_PROPERTY(int HelpContextID READ HelpContextID WRITE setHelpContextID)
    // The same as the touch button's, without redrawing for an unchanged
    // colour: a page display sets it on every button.
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColorIfNew)
public:
    explicit GridButton(QWidget* parent = nullptr);

    // What the grid asked for: the button shows while its grid does.
    bool isVisibleSetting() const { return !isHidden(); }
    void setVisibleSetting(bool visible) { setVisible(visible); }

    double Left() const { return m_left; }
    void setLeft(double twips);
    double Top() const { return m_top; }
    void setTop(double twips);
    double Width() const { return m_width; }
    void setWidth(double twips);
    double Height() const { return m_height; }
    void setHeight(double twips);

    int HelpContextID() const { return m_helpContextId; }
    void setHelpContextID(int id) { m_helpContextId = id; }

    void setBackColorIfNew(const QColor& color);

private:
    void place();

    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    int m_helpContextId = 0;
};

// A rectangle of touch buttons that shows one page at a time of an item
// array its host fills. For every item shown it raises EachItem so that the
// host dresses the button; a touch on an item raises OnClick. With a
// ScrollStyle other than cNinguno the grid puts its own "previous" and
// "next" buttons (tags "@Previous", "@Next") among the items; items behave
// as push buttons, check boxes or options as BehaviourStyle says.
//
// Slots: as many buttons as fit (ItemsByCol × ItemsByRow), 200 at most,
// made from the hidden template button btn(0) when the grid is laid out
// and never removed. Slot k is button(k), numbered in reading order. The
// grid is laid out when it is resized, when the button size changes and
// when saved properties are loaded; each layout shows the current page
// again (page 1 while none is on show).
//
// Rows count from 0, pages and slots from 1. No member fails: an index
// outside the data reads Empty, writes nothing, finds nothing.
class eBtnsGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColorButtons READ BackColorButtons WRITE setBackColorButtons)
    Q_PROPERTY(int StartRow READ StartRow)
    Q_PROPERTY(int EndRow READ EndRow)
    Q_PROPERTY(int Pages READ Pages)
    Q_PROPERTY(int CurrentPage READ CurrentPage)
    Q_PROPERTY(int ItemsByCol READ ItemsByCol)
    Q_PROPERTY(int ItemsByRow READ ItemsByRow)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(float HeightButtons READ HeightButtons WRITE setHeightButtons)
    Q_PROPERTY(float WidthButtons READ WidthButtons WRITE setWidthButtons)
    Q_PROPERTY(enumScrollStyles ScrollStyle READ ScrollStyle WRITE setScrollStyle)
    Q_PROPERTY(enumBehaviourStyles BehaviourStyle READ BehaviourStyle WRITE setBehaviourStyle)
    Q_PROPERTY(int ButtonTypes READ ButtonTypes WRITE setButtonTypes)
    Q_PROPERTY(int ItemsCount READ ItemsCount)
public:
    enum enumScrollStyles { cNinguno = 0, cHorizontal = 1, cVertical = 2, cPagina = 3 };
    Q_ENUM(enumScrollStyles)
    enum enumBehaviourStyles { cNormal = 0, cCheckBox = 1, cOptions = 2 };
    Q_ENUM(enumBehaviourStyles)

    // Margin before every column and row of buttons, in twips.
    static constexpr int kGap = 30;

    explicit eBtnsGrid(QWidget* parent = nullptr);

    // A script's event proxy: every button touched is raised through it as
    // the event "OnClick" with the button's tag (its caption when it has
    // none) as its data.
    Q_INVOKABLE void SetProxyEvents(QObject* proxy) { m_proxy = proxy; }

    // Places the grid in twips and lays it out at once, shown or not, when
    // its size changes.
    void setGeometryTwips(int left, int top, int width, int height);

    // --- data -----------------------------------------------------------
    Q_INVOKABLE QList<QVariantList> getArray() const { return m_items.toRows(); }
    Q_INVOKABLE QVariant getItem(int Row, int Col) const { return m_items.item(Row, Col); }
    Q_INVOKABLE void RedimArray(int lRows, int lCols) { m_items.redim(lRows, lCols); }
    Q_INVOKABLE void AddRow() { m_items.addRow(); }
    Q_INVOKABLE void LetItem(int lRow, int lCol, const QVariant& Value) { m_items.setItem(lRow, lCol, Value); }
    Q_INVOKABLE int Rows() const { return m_items.rows(); }
    Q_INVOKABLE int Cols() const { return m_items.cols(); }
    // Replaces the items by the records from the current one on and shows
    // page 1; without records the grid has no items and shows no page.
    void SetDataSource(db::Recordset& ADORs);

    // --- pages ----------------------------------------------------------
    int StartRow() const { return m_startRow; }
    int EndRow() const { return m_endRow; }
    int Pages() const;
    int CurrentPage() const { return m_currentPage; }
    Q_INVOKABLE void GoToPage(int P);
    Q_INVOKABLE int PageOfRow(const QVariant& R) const;
    // Slots per page: the slots that fit, as far as their buttons exist.
    int slotsPerPage() const;

    // --- search and selection --------------------------------------------
    Q_INVOKABLE int FindInRows(int Col, const QString& S, bool likemode = false) const;
    Q_INVOKABLE bool FindFirst(const QString& sText, int Col);
    Q_INVOKABLE void BlinkRow(int Row);
    Q_INVOKABLE bool ClickByTag(const QString& sTag);
    // The first checked item button (paging buttons are never one).
    GridButton* GetChecked() const;
    // The button of slot Row + 1; nullptr when there is none.
    GridButton* GetButton(int Row) const;
    int ItemsCount() const;
    Q_INVOKABLE void ClearAll();

    // --- buttons and appearance -------------------------------------------
    // btn(0) is the template; nullptr beyond the last button made.
    GridButton* button(int index) const;
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    int ItemsByCol() const;
    int ItemsByRow() const;
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    QColor BackColorButtons() const { return m_backColorButtons; }
    void setBackColorButtons(const QColor& color);
    float HeightButtons() const { return m_heightButtons; }
    void setHeightButtons(float twips);
    float WidthButtons() const { return m_widthButtons; }
    void setWidthButtons(float twips);
    enumScrollStyles ScrollStyle() const { return m_scrollStyle; }
    void setScrollStyle(enumScrollStyles style);
    enumBehaviourStyles BehaviourStyle() const { return m_behaviourStyle; }
    void setBehaviourStyle(enumBehaviourStyles style);
    int ButtonTypes() const { return m_buttonTypes; }
    void setButtonTypes(int type);
    Q_INVOKABLE void HidePics();
    // Sets the member called sName (any letter case) on every button from
    // the template on; with Excluir the paging buttons get ValueX instead,
    // or keep their value when ValueX is Empty. A button without that
    // member, or refusing the value, is passed over.
    Q_INVOKABLE void LetProperty(const QString& sName, const QVariant& NewVal, bool Excluir = false,
                                 const QVariant& ValueX = QVariant());

    // The arrows of the paging buttons: 1 up, 2 down, 3 left, 4 right.
    QPixmap pagingPicture(int index) const;

    // --- saved properties -------------------------------------------------
    // The seven properties saved with the host's form, by name.
    QVariantMap WriteProperties() const;
    // Takes each saved property (its default when missing), applies them to
    // the buttons and lays the grid out.
    void ReadProperties(const QVariantMap& bag);

signals:
    void EachItem(fingerkit::GridButton* KButton, int Row);
    void OnClick(fingerkit::GridButton* KButton);
    void PageChanged();
    // A saved property has a new value.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    grid::Paging paging() const;
    GridButton* makeButton();
    void layout();
    void resetPage();
    void applyCheckBoxBehaviour();
    void dressPagingButton(GridButton* button, bool next);
    void touch(GridButton* button);
    static bool isPagingTag(const QVariant& tag);

    QPointer<QObject> m_proxy;
    grid::ItemArray m_items;
    QList<GridButton*> m_buttons;
    std::array<QPixmap, 4> m_pictures;
    QSize m_laidOut;
    int m_currentPage = 0;
    int m_startRow = 0;
    int m_endRow = 0;
    QColor m_backColor{0xC0, 0xC0, 0xC0};
    QColor m_backColorButtons{Qt::white};
    float m_heightButtons = 1380;
    float m_widthButtons = 1200;
    int m_buttonTypes = 3;
    enumScrollStyles m_scrollStyle = cNinguno;
    enumBehaviourStyles m_behaviourStyle = cNormal;
};

} // namespace fingerkit
