#pragma once

#include "controls/fingerkit/modif/IndicationsText.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace fingerkit {
class eBtnsGrid;
class GridButton;
}

namespace fingerkit::modif {

class ctrCantIngredientes;

// A bar of indications as the catalogue gives it: its key, its name, 0 for
// one option at a time (anything else: any number), and its options as one
// text, comma-separated and escaped.
struct BarDefinition
{
    qint32 key = 0;
    QString Nombre;
    qint32 Tipo = 0;
    QString Opciones;
};

// The indications panel of an order line: up to four bars of options, the
// ingredient page and a free-notes box. OK writes the line's notes and
// ingredient quantities and raises OnOK; cancel raises OnCancel and writes
// nothing.
class ctrIndicaciones : public QWidget
{
    Q_OBJECT
public:
    explicit ctrIndicaciones(QWidget* parent = nullptr);

    void SetObjects(db::Connection* connection) { m_connection = connection; }
    // Prepares the panel for a line: the bars given (a bar that comes twice
    // is shown once; four at most), the product's ingredients, then the
    // line's notes read back. False for no line or a line without product.
    bool LoadData(cItemAB* item, const QList<BarDefinition>& bars);
    // The same with the bars the catalogue assigns to the line's product and
    // to its product line `linea`, in the order they were assigned. A query
    // that cannot run is told to the user and the line shows no bars.
    bool LoadData(cItemAB* item, qint32 linea);
    // The bars assigned to a product or to its product line.
    static std::optional<QList<BarDefinition>> AssignedBars(db::Connection* connection, qint32 pkProducto,
                                                            qint32 linea);

    // The panel's title: the line as the order shows it.
    void SetTitle(const QString& S);
    QString title() const;

    // Where typed text goes: always the notes box.
    QObject* FocusedObject() const;

    const IndicationBars& bars() const { return m_bars; }
    eBtnsGrid* grid(int position) const;
    ctrCantIngredientes* ingredients() const { return m_ingredients; }

signals:
    void OnOK();
    void OnCancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int shownBars() const;
    void fillBar(int position, const BarDefinition& bar);
    void choose(int position, GridButton* button);
    void layoutPanel();
    void ok();

    QPointer<cItemAB> m_item;
    db::Connection* m_connection = nullptr;
    IndicationBars m_bars;
    std::array<qint32, kBarCount> m_barKeys{};
    QLabel* m_title;
    widgets::TouchButton* m_pageIndications;
    widgets::TouchButton* m_pageIngredients;
    QWidget* m_indications;
    std::array<eBtnsGrid*, kBarCount> m_grids{};
    std::array<QLabel*, kBarCount> m_labels{};
    ctrCantIngredientes* m_ingredients;
    QPlainTextEdit* m_notes;
    widgets::TouchButton* m_ok;
    widgets::TouchButton* m_cancel;
    bool m_layingOut = false;
};

} // namespace fingerkit::modif
