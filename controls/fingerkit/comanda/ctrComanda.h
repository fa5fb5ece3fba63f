#pragma once

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/comanda/OrderBuilder.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "controls/fingerkit/comanda/ProductBars.h"
#include "controls/fingerkit/comanda/TouchInput.h"
#include "framework/db/Connection.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTimer;

namespace gatekeep { class UserManager; }
namespace settings { class NodeVars; }
namespace widgets { class TouchButton; }

namespace fingerkit {

class eBtnsGrid;
class GridButton;
namespace modif { class ctrIndicaciones; }

// The order-entry control: the order under construction (ComandaCol) in a
// one-column grid with its total below, beside three paged bars of
// production centres, product lines and products, and a bottom strip of
// line tools, accept and cancel, and a command box for typed codes.
//
// A host sets the pricing properties (lVentas, the price levels, customer,
// discount, limits, decimals), calls InitInterface with the connection,
// the user manager and the consumption centre, sets Venta_SysPK and
// Mesero_SysPK, and on OnOkButton reads ComandaCol, NotasGenerales,
// Venta_SysPK and Mesero_SysPK by name, then calls Clear. Pricing is
// ComandaPricing's; what each bar offers is fingerkit::bars'.
//
// Lengths are laid out in twips (15 to a pixel) from the design sizes. A
// query that fails leaves its bar as it was, except the product bar, which
// is emptied so that it never offers another line's products; nothing
// throws and only the accept button speaks.
class ctrComanda : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(ScrollModes ScrollMode READ ScrollMode WRITE setScrollMode)
    Q_PROPERTY(bool UsarLimites READ UsarLimites WRITE setUsarLimites)
    Q_PROPERTY(QObject* lVentas READ lVentasObject WRITE setLVentasObject)
    Q_PROPERTY(qint16 PrecioCConsumo READ PrecioCConsumo WRITE setPrecioCConsumo)
    Q_PROPERTY(qint16 PrecioCliente READ PrecioCliente WRITE setPrecioCliente)
    Q_PROPERTY(qint32 PKTipoCliente READ PKTipoCliente WRITE setPKTipoCliente)
    Q_PROPERTY(qint32 PKCliente READ PKCliente WRITE setPKCliente)
    Q_PROPERTY(bool ImpuestoFrontera READ ImpuestoFrontera WRITE setImpuestoFrontera)
    Q_PROPERTY(bool NoShowPics READ NoShowPics WRITE setNoShowPics)
    Q_PROPERTY(double DescuentoCliente READ DescuentoCliente WRITE setDescuentoCliente)
    Q_PROPERTY(QObject* adocnn READ adocnnObject WRITE setAdocnnObject)
    Q_PROPERTY(qint32 PK_CConsumo READ PK_CConsumo WRITE setPK_CConsumo)
    Q_PROPERTY(qint32 DefaultLinea READ DefaultLinea WRITE setDefaultLinea)
    Q_PROPERTY(qint32 DefaultCProduccion READ DefaultCProduccion WRITE setDefaultCProduccion)
    Q_PROPERTY(std::shared_ptr<fingerkit::cItemABCol> ComandaCol READ ComandaCol WRITE setComandaCol)
    Q_PROPERTY(qint32 Venta_SysPK READ Venta_SysPK WRITE setVenta_SysPK)
    Q_PROPERTY(qint32 Mesero_SysPK READ Mesero_SysPK WRITE setMesero_SysPK)
    Q_PROPERTY(QString NotasGenerales READ NotasGenerales WRITE setNotasGenerales)
    Q_PROPERTY(QObject* lUM READ lUMObject WRITE setLUMObject)
    Q_PROPERTY(qint16 MetodoPorcentajes READ MetodoPorcentajes WRITE setMetodoPorcentajes)
    Q_PROPERTY(qint16 DecimalesDinero READ DecimalesDinero WRITE setDecimalesDinero)
public:
    enum ScrollModes { cByPage = 0, cByRow = 1 };
    Q_ENUM(ScrollModes)

    // The design size of the control, in twips.
    static constexpr int kDesignWidth = 9105;
    static constexpr int kDesignHeight = 6585;

    explicit ctrComanda(QWidget* parent = nullptr);
    ~ctrComanda() override;

    // --- properties -------------------------------------------------------
    ScrollModes ScrollMode() const { return m_scrollMode; }
    void setScrollMode(ScrollModes mode) { m_scrollMode = mode; }
    bool UsarLimites() const { return m_pricing.UsarLimites; }
    void setUsarLimites(bool on) { m_pricing.UsarLimites = on; }
    salesrules::SalesRules* lVentas() const { return m_pricing.lVentas; }
    void setLVentas(salesrules::SalesRules* rules) { m_pricing.lVentas = rules; }
    qint16 PrecioCConsumo() const { return m_pricing.PrecioCConsumo; }
    void setPrecioCConsumo(qint16 level) { m_pricing.PrecioCConsumo = level; }
    qint16 PrecioCliente() const { return m_pricing.PrecioCliente; }
    void setPrecioCliente(qint16 level) { m_pricing.PrecioCliente = level; }
    qint32 PKTipoCliente() const { return m_pricing.PKTipoCliente; }
    void setPKTipoCliente(qint32 key) { m_pricing.PKTipoCliente = key; }
    qint32 PKCliente() const { return m_pricing.PKCliente; }
    void setPKCliente(qint32 key) { m_pricing.PKCliente = key; }
    bool ImpuestoFrontera() const { return m_pricing.ImpuestoFrontera; }
    void setImpuestoFrontera(bool on) { m_pricing.ImpuestoFrontera = on; }
    bool NoShowPics() const { return m_noShowPics; }
    void setNoShowPics(bool on) { m_noShowPics = on; }
    double DescuentoCliente() const { return m_pricing.DescuentoCliente; }
    void setDescuentoCliente(double discount) { m_pricing.DescuentoCliente = discount; }
    // nullptr when none was set or it has been destroyed since.
    db::Connection* adocnn() const { return m_connection; }
    void setAdocnn(db::Connection* connection) { m_connection = connection; }
    qint32 PK_CConsumo() const { return m_pricing.PK_CConsumo; }
    void setPK_CConsumo(qint32 key) { m_pricing.PK_CConsumo = key; }
    qint32 DefaultLinea() const { return m_defaultLinea; }
    void setDefaultLinea(qint32 key) { m_defaultLinea = key; }
    qint32 DefaultCProduccion() const { return m_defaultCProduccion; }
    void setDefaultCProduccion(qint32 key) { m_defaultCProduccion = key; }
    // Line n of the collection is grid row n - 1.
    std::shared_ptr<cItemABCol> ComandaCol() const { return m_pricing.ComandaCol; }
    void setComandaCol(std::shared_ptr<cItemABCol> lines) { m_pricing.ComandaCol = std::move(lines); }
    qint32 Venta_SysPK() const { return m_ventaSysPK; }
    void setVenta_SysPK(qint32 key) { m_ventaSysPK = key; }
    qint32 Mesero_SysPK() const { return m_meseroSysPK; }
    void setMesero_SysPK(qint32 key) { m_meseroSysPK = key; }
    QString NotasGenerales() const { return m_notasGenerales; }
    void setNotasGenerales(const QString& notes) { m_notasGenerales = notes; }
    // Library-wide: every control and dialog of the library shares it.
    qint16 MetodoPorcentajes() const;
    void setMetodoPorcentajes(qint16 method);
    // Also sets the library-wide money decimals.
    qint16 DecimalesDinero() const { return m_pricing.DecimalesDinero; }
    void setDecimalesDinero(qint16 decimals);

    // The object properties as a host reaches them by name.
    QObject* lVentasObject() const;
    void setLVentasObject(QObject* rules);
    QObject* adocnnObject() const;
    void setAdocnnObject(QObject* connection);
    QObject* lUMObject() const { return m_lum; }
    void setLUMObject(QObject* manager) { m_lum = manager; }

    // --- set-up and reset -----------------------------------------------------
    Q_INVOKABLE void InitInterface(QObject* nADOCnn, QObject* UserMng, qint32 nCConsumo,
                                   qint32 nDefaultCProduccion = 0, qint32 nDefaultLinea = 0);
    Q_INVOKABLE void ChangeToDefaultSection();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void ActualizarTotal();
    // The order total the caption shows (0 with no lines).
    Currency Total() const { return m_total; }
    // A workstation setting as text; Empty when the store cannot be had.
    QVariant LeerAjuste(const QString& application, const QString& section, const QString& key,
                        const QString& defaultValue);

    // --- bars -------------------------------------------------------------------
    Q_INVOKABLE void ShowCProduccion();
    Q_INVOKABLE void MostrarProductos(qint32 kLinea, qint32 kCProd);
    Q_INVOKABLE bool FiltroElementosPorCentroConsumo();
    // The product bar as a product source.
    const ProductSource& productBar() const;

    // --- pricing (ComandaPricing) ------------------------------------------------
    tImporteAB ImporteVenta(int Row, double Cantidad, Currency PrecioBase = {}, int UsarIdxItemAB = -1,
                            const ProductSource* oOrigenProd = nullptr) const;
    Currency fSubImporte(const tImporteAB& tImporte) const { return m_pricing.fSubImporte(tImporte); }
    Currency fImporte(const tImporteAB& tImporte) const { return m_pricing.fImporte(tImporte); }
    bool CambiarPrecioBase(qint32 PKProducto, const tImporteAB& ImporteBase,
                           Currency PrecioUNeto = Currency::fromUnits(-1)) const;
    double CantidadComandados(qint32 PKProducto, Currency PrecioUNeto = Currency::fromUnits(-1)) const;
    int BuscarProdInCol(qint32 PKProducto, Currency PrecioUNeto = Currency::fromUnits(-1),
                        bool ExcluirModificados = false) const;
    // Stores in itm the price information and tax rates of row Row of the
    // product bar.
    void GuardarPreciosImpuestos(int Row, cItemAB& itm) const;
    const ComandaPricing& pricing() const { return m_pricing; }

    // --- lines ------------------------------------------------------------------
    // The course new lines get: 0 until a course button is pressed with a
    // line selected; back to 0 on accept and cancel.
    qint16 TiempoActual() const { return m_builder.TiempoActual; }
    // The grid shows the lines (not its empty row) and one is current.
    bool HayLineaSeleccionada() const;
    // Rebuilds every grid row from ComandaCol.
    void RefrescarLineas();
    // The variable-recipe composition a new variable-recipe line goes
    // through: the composition dialog unless another is set here (nullptr
    // puts the dialog back). False when the user did not confirm it.
    void setVariableRecipeComposer(std::function<bool(cItemAB& line)> composer);

    // --- line tools ----------------------------------------------------------------
    // The keypad and the indications picker come from the host: the
    // touch-input library builds on this one. Created on first use, and
    // again on the next use when that failed.
    void setTouchInput(TouchInputFactory factory);
    // Whether an indication bar that opens by itself is assigned to the
    // line's product or to its product line; false when that cannot be read.
    bool BarraIndicacionesAutomatica(const cItemAB& It);
    // The price level the line tools price with: PrecioCliente, or with 6
    // PrecioCConsumo; anything outside 1 to 5 gives 1.
    qint16 NivelPrecioEnUso() const;
    // The code of a product and of a currency; "" for a key below 1, a key
    // without a row or a query that fails.
    QString LeerCodigoProducto(qint32 key);
    QString LeerCodigoDivisa(qint32 key);
    // The embedded indications panel.
    modif::ctrIndicaciones* indicaciones() const { return m_indicaciones; }

    // --- search -------------------------------------------------------------------
    // Brings into view and flashes the first product of the bar whose
    // description contains the text (any letter case); orders nothing.
    Q_INVOKABLE bool FindFirst(const QString& sText);
    // Touches the product button of that key on the page shown.
    Q_INVOKABLE bool SelectBySys_PK(qint32 PK);

signals:
    void OnOkButton();
    void OnCancelButton();
    void OnTryNewFocusedObject(QObject* Obj);
    void OnFreeFocusedOcject();
    void OnAddElement(const QString& Desc, Currency Precio);
    void OnFrmModalOnScreen(bool frmOnScreen);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class BarSource;

    void create();
    void buildBottomStrip();
    // The strip as designed, or with its last rows in the foot of the
    // product bar (`footed`).
    void layoutBottomStrip(bool footed);
    // Shows or hides the strip, the part of it in the foot too.
    void showStrip(bool show);
    // The strip's height, as the layout's twips.
    int bottomHeightTwips() const;
    void buildNotesPanel();
    void layoutControl();
    void layoutNotesPanel();
    void UbicarNotasGenerales();
    void VerNotasGenerales(bool show);
    void CerrarNotasGenerales(bool accept);
    void abrirNotasGenerales();
    cItemAB* selectedLine() const;
    void selectedLineMissing();
    void MostrarIndicaciones();
    void IndicacionesPorLista(const QString& title, cItemAB& line);
    void VerIndicaciones(bool show);
    void OcultarIndicaciones();
    void AjustarIndicaciones();
    void indicacionesAceptadas();
    void markModified(cItemAB& line);
    void AbrirAdicionales();
    void precioYDescuentos();
    void CambiarPrecio(cItemAB& line, int position);
    bool AbrirRecetaVariable(cItemAB& line);
    bool PedirCantidad(cItemAB* line);
    // Whether `cantidad` units of the product, in all its lines, may be
    // ordered: a quantity above 0 and, for a stocked article, no more than
    // the stock in the consumption centre's warehouse (stockrules'
    // SaleStock), unless the workstation sells without stock moves
    // ("QJCT111"). Tells the user why not.
    bool CantidadVendible(qint32 PKProducto, double cantidad);
    TouchInput* touchInput();
    void colourCell(int row, int column, bool current);
    void MostrarLineas(qint32 kCProd);
    void dressProduct(GridButton* button, int row);
    bool settingSwitch(const char* key, const char* defaultValue);
    qint32 checkedCentre() const;
    // Whether the catalogue changed since the bars were read (its change
    // stamp, one row); the stamp read becomes the one the bars hold.
    bool catalogueChanged();
    // The products of the line and centre on offer, read again; the row of
    // a product among them (-1: no longer on offer).
    int reloadProductsFinding(qint64 product);
    void acceptOrder();
    void cancelOrder();
    void AgregarProducto(int Row, const ProductSource& source);
    void productTouched(GridButton* button);
    void changeQuantity(double delta);
    void QuitarLinea(int fila);
    void setCourse(int index);
    void scroll(bool down);
    void BuscarPorCodigo(const QString& code);
    void showLine(int row, bool detalle);
    void showCurrentLine();
    QString chooseOption(db::Recordset& rows, const QString& title);

    ComandaPricing m_pricing;
    bars::CentreFilter m_filter;
    OrderBuilder m_builder{m_pricing};
    std::unique_ptr<BarSource> m_barSource;
    QPointer<db::Connection> m_connection;
    QPointer<QObject> m_lum;
    QPointer<settings::NodeVars> m_settings;
    ScrollModes m_scrollMode = cByPage;
    bool m_noShowPics = false;
    qint32 m_defaultLinea = 0;
    qint32 m_defaultCProduccion = 0;
    qint32 m_ventaSysPK = 0;
    qint32 m_meseroSysPK = 0;
    QString m_notasGenerales;
    Currency m_total;
    std::optional<bool> m_showPrices;
    QString m_catalogueStamp;
    std::function<bool(cItemAB&)> m_composer;
    TouchInputFactory m_touchFactory;
    std::unique_ptr<TouchInput> m_touch;

    QTableWidget* m_grid = nullptr;
    eBtnsGrid* m_produccion = nullptr;
    eBtnsGrid* m_lineas = nullptr;
    eBtnsGrid* m_productos = nullptr;
    QWidget* m_bottom = nullptr;
    // The foot of the product bar, which holds the strip's last rows where
    // the room is short.
    QWidget* m_foot = nullptr;
    bool m_footed = false;
    // Where each control of the strip goes: its row, left edge and width in
    // twips.
    struct StripPlace
    {
        int row;
        int left;
        int width;
    };
    QHash<QWidget*, StripPlace> m_stripPlaces;
    QWidget* m_notesPanel = nullptr;
    QLabel* m_notesCaption = nullptr;
    QPlainTextEdit* m_notesText = nullptr;
    widgets::TouchButton* m_notesOk = nullptr;
    widgets::TouchButton* m_notesCancel = nullptr;
    modif::ctrIndicaciones* m_indicaciones = nullptr;
    QLabel* m_total_label = nullptr;
    QLineEdit* m_command = nullptr;
    QTimer* m_focusTimer = nullptr;
};

} // namespace fingerkit

Q_DECLARE_METATYPE(std::shared_ptr<fingerkit::cItemABCol>)
