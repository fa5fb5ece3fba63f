#pragma once

#include "framework/core/Currency.h"
#include "framework/salesrules/PriceInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace fingerkit {

// The amounts of an order line: a quantity, the unit price, two discounts
// per unit and four taxes for the whole quantity. On an element line (a
// chosen recipe element or an extra) every amount is for one unit of the
// element and Cantidad counts the units that go with one unit of the parent.
struct tImporteAB
{
    Q_GADGET
    Q_PROPERTY(double Cantidad MEMBER Cantidad)
    Q_PROPERTY(Currency PrecioU MEMBER PrecioU)
    Q_PROPERTY(Currency D1 MEMBER D1)
    Q_PROPERTY(Currency D2 MEMBER D2)
    Q_PROPERTY(Currency I1 MEMBER I1)
    Q_PROPERTY(Currency I2 MEMBER I2)
    Q_PROPERTY(Currency I3 MEMBER I3)
    Q_PROPERTY(Currency I4 MEMBER I4)
public:
    double Cantidad = 0;
    Currency PrecioU;
    Currency D1;
    Currency D2;
    Currency I1;
    Currency I2;
    Currency I3;
    Currency I4;

    friend bool operator==(const tImporteAB&, const tImporteAB&) = default;
};

// How much of an ingredient goes into a line. 99, not 4, means "leave it
// out": the stored orders carry these numbers.
enum enumCantidades : qint32 { cNormal = 0, cPoco = 1, cMucho = 2, cDemasiado = 3, cOmitir = 99 };

// One ingredient quantity change of a line.
class cItmIngrediente : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 PKIngrediente MEMBER PKIngrediente)
    Q_PROPERTY(qint32 Cantidad READ cantidadValue WRITE setCantidadValue)
    Q_PROPERTY(QString Descripcion MEMBER Descripcion)
public:
    using QObject::QObject;

    qint32 PKIngrediente = 0;
    enumCantidades Cantidad = cNormal;
    QString Descripcion;

private:
    qint32 cantidadValue() const { return Cantidad; }
    void setCantidadValue(qint32 value) { Cantidad = static_cast<enumCantidades>(value); }
};

// An ordered list of shared entries, counted from 1 as its readers expect;
// entries keep the order they were added in.
template <typename T>
class Collection
{
public:
    using Entry = std::shared_ptr<T>;

    int Count() const { return static_cast<int>(m_entries.size()); }
    // nullptr outside 1 ... Count().
    Entry Item(int index) const
    {
        return index >= 1 && index <= Count() ? m_entries.at(index - 1) : nullptr;
    }
    void Add(Entry entry)
    {
        if (entry)
            m_entries.append(std::move(entry));
    }
    // Nothing happens outside 1 ... Count().
    void Remove(int index)
    {
        if (index >= 1 && index <= Count())
            m_entries.removeAt(index - 1);
    }
    void Clear() { m_entries.clear(); }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    QList<Entry> m_entries;
};

class cItemAB;
using cItemABCol = Collection<cItemAB>;
using cItmIngredienteCol = Collection<cItmIngrediente>;

// One line of an order being built on the touch screen, the contract between
// the controls that build an order and the rules that turn it into kitchen
// orders and a sale.
//
// A line prices itself from its own amounts (ImporteBase) and from the
// element lines it holds (AdicionalesCol: chosen recipe elements and
// extras), which may hold elements of their own to any depth. Nothing is
// cached: ImporteAdic, ImporteTotal and fPrecioUNeto are worked out on every
// read, rounded half to even to the library's money decimals.
//
// Amounts never wrap or saturate. An amount beyond the range of a Currency,
// or a quantity that is not a finite number, makes the computation fail:
// the try... forms answer nullopt, and the plain forms answer 0 (an all-zero
// record for ImporteAdic and ImporteTotal), so a broken line is never
// charged at a made-up price. A line that holds itself, directly or through
// its elements, fails the same way instead of recursing for ever.
class cItemAB : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 IndexArray MEMBER IndexArray)
    Q_PROPERTY(qint32 PKProducto MEMBER PKProducto)
    Q_PROPERTY(qint32 PKLinea MEMBER PKLinea)
    Q_PROPERTY(QString Descripcion MEMBER Descripcion)
    Q_PROPERTY(double Factor MEMBER Factor)
    Q_PROPERTY(qint32 CProduccion MEMBER CProduccion)
    Q_PROPERTY(qint16 Tiempo MEMBER Tiempo)
    Q_PROPERTY(QString Notas MEMBER Notas)
    Q_PROPERTY(bool EsAdicional MEMBER EsAdicional)
    Q_PROPERTY(bool NoVariable MEMBER NoVariable)
    Q_PROPERTY(qint32 FactorEstandar MEMBER FactorEstandar)
    Q_PROPERTY(QString UnidadEstandar MEMBER UnidadEstandar)
    Q_PROPERTY(double dbImpuesto1 MEMBER dbImpuesto1)
    Q_PROPERTY(double dbImpuesto2 MEMBER dbImpuesto2)
    Q_PROPERTY(double dbImpuesto3 MEMBER dbImpuesto3)
    Q_PROPERTY(double dbImpuesto4 MEMBER dbImpuesto4)
    Q_PROPERTY(bool Modificado READ Modificado WRITE setModificado)
public:
    explicit cItemAB(QObject* parent = nullptr);
    ~cItemAB() override;

    qint32 IndexArray = 0;
    qint32 PKProducto = 0;
    qint32 PKLinea = 0;
    QString Descripcion;
    double Factor = 0;
    qint32 CProduccion = 0;
    qint16 Tiempo = 0;
    QString Notas;
    bool EsAdicional = false;
    bool NoVariable = false;
    qint32 FactorEstandar = 0;
    QString UnidadEstandar;
    double dbImpuesto1 = 0;
    double dbImpuesto2 = 0;
    double dbImpuesto3 = 0;
    double dbImpuesto4 = 0;

    // Held by reference: whoever sets one shares it. A line may be left
    // without a collection (nullptr); it then counts as empty.
    std::shared_ptr<cItemABCol> AdicionalesCol() const { return m_adicionales; }
    void setAdicionalesCol(std::shared_ptr<cItemABCol> collection) { m_adicionales = std::move(collection); }
    std::shared_ptr<cItmIngredienteCol> CantidadesCol() const { return m_cantidades; }
    void setCantidadesCol(std::shared_ptr<cItmIngredienteCol> collection) { m_cantidades = std::move(collection); }

    // A copy of the stored record; the line never reads it.
    salesrules::PriceInfo GetInfoPrecio() const { return m_infoPrecio; }
    void SetInfoPrecio(const salesrules::PriceInfo& info) { m_infoPrecio = info; }

    // True when set so, or when the line holds element lines or ingredient
    // changes: setting it to false does not make such a line unmodified.
    bool Modificado() const;
    void setModificado(bool modified) { m_modificado = modified; }

    // Copies in and out: changing a copy never changes the line.
    tImporteAB ImporteBase() const { return m_importeBase; }
    void setImporteBase(const tImporteAB& amounts) { m_importeBase = amounts; }

    // The amount of any record: (PrecioU - D1 - D2) × Cantidad + I1 + I2 +
    // I3 + I4, rounded once at the end. 0 when it cannot be worked out.
    static Currency fImporte(const tImporteAB& amounts);
    static std::optional<Currency> tryFImporte(const tImporteAB& amounts);

    // The net unit price of the line with its elements: PrecioU - D1 - D2
    // of ImporteTotal, rounded. 0 when it cannot be worked out.
    Currency fPrecioUNeto() const;
    std::optional<Currency> tryFPrecioUNeto() const;

    // The elements' amounts for one unit of this line: each element's total
    // amounts times its own Cantidad, summed and rounded, with Cantidad 1.
    // A line without a collection gives the all-zero record (Cantidad 0).
    tImporteAB ImporteAdic() const;
    std::optional<tImporteAB> tryImporteAdic() const;

    // The line with its elements: discounts and taxes of the elements
    // multiplied by the line's quantity, their unit price added as it is.
    tImporteAB ImporteTotal() const;
    std::optional<tImporteAB> tryImporteTotal() const;

private:
    std::optional<tImporteAB> importeAdic(QList<const cItemAB*>& path) const;
    std::optional<tImporteAB> importeTotal(QList<const cItemAB*>& path) const;

    bool m_modificado = false;
    tImporteAB m_importeBase;
    salesrules::PriceInfo m_infoPrecio;
    std::shared_ptr<cItemABCol> m_adicionales;
    std::shared_ptr<cItmIngredienteCol> m_cantidades;
};

} // namespace fingerkit

Q_DECLARE_METATYPE(fingerkit::tImporteAB)
