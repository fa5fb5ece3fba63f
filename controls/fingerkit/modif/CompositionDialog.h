#pragma once

#include "controls/fingerkit/DialogCountdown.h"
#include "framework/core/Currency.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QTimer;
class QVBoxLayout;

namespace widgets { class TouchButton; }

namespace fingerkit {
class eBtnsGrid;
}

namespace fingerkit::modif {

// What the dialogs that attach products to an order line share: a bar of
// options on top (groups or product lines), the product bar under it, and
// beside it the list of chosen products with its buttons (+, -, Quitar,
// up, down), Aceptar, Cancelar, and the self-closing count. Summary lines
// of the list are never acted on. Aceptado is true only after Aceptar
// succeeded; Cancelar and the time-out leave it false.
class CompositionDialog : public QDialog
{
    Q_OBJECT
public:
    bool Aceptado = false;

    eBtnsGrid* productos() const { return m_productos; }
    QListWidget* lista() const { return m_lista; }
    int ticks() const { return m_countdown.ticks(); }

public slots:
    void tick();

protected:
    // The top bar gets that object name.
    CompositionDialog(const char* topBarName, QWidget* parent);
    // A label over (aboveList) or under the list, in the order added.
    QLabel* addLabel(const char* name, const QString& text, bool aboveList);

    virtual void stepQuantity(int delta) = 0;
    virtual void removeChosen() = 0;
    virtual void confirm() = 0;
    // While true the count neither runs nor closes the dialog.
    virtual bool countPaused() const { return false; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Counts again from 1.
    void restartCount() { m_countdown.start(); }
    void finish(bool accepted);

    // Rebuilding the list: empty it, add the chosen products, then the
    // summary lines of an additional amount (none when it is not above 0).
    void clearList();
    // The list's fixed-width rows read whole at the largest size that fits.
    void fitListFont();
    static QString shownRow(QString text);
    void addRow(const QString& text);
    void addSummary(Currency adicional);
    void selectRow(int row);
    void setToolsEnabled(bool enabled);
    // The chosen list row, or -1 when none is chosen.
    int selectedRow() const;

    eBtnsGrid* m_top;
    eBtnsGrid* m_productos;
    QListWidget* m_lista;
    int m_listPoints = 10;
    widgets::TouchButton* m_mas;
    widgets::TouchButton* m_menos;
    widgets::TouchButton* m_quitar;

private:
    void applyClickRule();

    QVBoxLayout* m_above;
    QVBoxLayout* m_below;

    QTimer* m_timer;
    DialogCountdown m_countdown;
};

} // namespace fingerkit::modif
