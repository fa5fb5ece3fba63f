#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QTabWidget;
class QWidget;

namespace menuworks {

// The tab strip of a product editor (sTb): the editor's pages of fields,
// the recipe editor's three recipe tabs, and the assembly tab "Ensamble",
// which is prepared with the strip and kept out of sight.
//
// The recipe panels (the fixed recipe PicRecetaConstante, the variable
// recipe PicRecetaVariable and the cost analysis PicAnalisisCP) wait outside
// the strip until the person selects their tab; each selection places the
// panel in its tab, filling it. Every tab change applies the form's lock
// state again, so that the controls just shown follow it.
class ProductTabs : public QObject
{
    Q_OBJECT
public:
    // Owned by `owner` (the editor); `applyLockState` locks or unlocks the
    // editor's controls as its form stands.
    ProductTabs(QObject* owner, QTabWidget* strip, std::function<void()> applyLockState);

    // The assembly tab's caption and key.
    static const QString& assemblyKey();

    // Adds a tab for each panel, in this order, after the pages already
    // there; the panels stay unplaced until their tab is selected.
    void addRecipePanels(const QList<QWidget*>& panels, const QStringList& captions);
    // Prepares the assembly tab and hides it.
    void prepareAssemblyTab();
    // Hides the assembly tab when the strip has one.
    void HideAssemblyTab();
    // Whether the fixed recipe's tab is the one selected.
    bool showsFixedRecipe() const;

    // The panels' geometry (in twips turned into pixels): the grid fills
    // the panel under its header and above its cost field. A size that
    // would be negative leaves the control as it was.
    static void PicRecetaConstante_Resize(QWidget* panel);
    static void PicRecetaVariable_Resize(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tabChanged(int index);
    void place(int index);

    std::function<void()> m_applyLockState;
    QTabWidget* m_strip;
    // Each panel with the page of its tab.
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> m_panels;
};

} // namespace menuworks
