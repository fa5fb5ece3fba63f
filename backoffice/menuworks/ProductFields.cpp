#include "backoffice/menuworks/ProductFields.h"

#include <cmath>
#include <limits>

namespace menuworks::product {

QString withAutoCode(const QString& typed, const QString& code)
{
    QString stored = typed;
    return stored.replace(kAutoCode, code, Qt::CaseSensitive);
}

bool asksForAutoCode(const QString& typed)
{
    return typed.contains(kAutoCode, Qt::CaseSensitive);
}

qint64 deliveryDays(double typed)
{
    if (!std::isfinite(typed))
        return 0;
    const double whole = std::nearbyint(typed); // the default rounding mode: halves to even
    if (whole >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (whole <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint64(whole);
}

qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    const int digits = end;
    while (end < t.size() && t[end].isDigit() && end - digits < 18)
        ++end;
    if (end == digits)
        return 0;
    return t.left(end).toLongLong();
}

const QList<Field>& fields()
{
    static const QList<Field> table = {
        {"ILinea", "ctrlILinea", Kind::Reference, Both},
        {"IMarca", "ctrlIMarca", Kind::Reference, Both},
        {"CodBar1", "ctrlCodBar1", Kind::Trimmed, Both},
        {"CodBar2", "ctrlCodBar2", Kind::Trimmed, Both},
        {"CodBar3", "ctrlCodBar3", Kind::Trimmed, Both},
        {"Descripcion", "ctrlDescripcion", Kind::Trimmed, Both},
        {"IDivisa", "ctrlIDivisa", Kind::Reference, Both},
        {"IDepartamento", "ctrlIDepartamento", Kind::Reference, Both},
        {"Unidad", "ctrlUnidad", Kind::Text, Both},
        {"FactorB", "ctrlFactorB", Kind::Number, Both},
        {"UnidadB", "ctrlUnidadB", Kind::Text, Both},
        {"FactorC", "ctrlFactorC", Kind::Number, Both},
        {"UnidadC", "ctrlUnidadC", Kind::Text, Both},
        {"FactorD", "ctrlFactorD", Kind::Number, Both},
        {"UnidadD", "ctrlUnidadD", Kind::Text, Both},
        {"FactorE", "ctrlFactorE", Kind::Number, Both},
        {"UnidadE", "ctrlUnidadE", Kind::Text, Both},
        {"CostoUltimo", "ctrlCostoUltimo", Kind::Money, Both},
        {"MetodoValuacion", "ctrlMetodoValuacion", Kind::Option, Both},
        {"Impuestos", "ctrlImpuestos", Kind::Reference, Both},
        {"PuntoReorden", "ctrlPRO", Kind::Number, Both},
        {"UtilidadMinima", "ctrlMUtil", Kind::Number, Recipe},
        {"flagLimites", "ctrlFlaglimites", Kind::Flag, Recipe},
        {"flagUtilidad", "ctrlflagUtilidad", Kind::Flag, Recipe},
        {"Proveedor1", "ctrlProveedor1", Kind::Reference, Both},
        {"Proveedor2", "ctrlProveedor2", Kind::Reference, Both},
        {"Proveedor3", "ctrlProveedor3", Kind::Reference, Both},
        {"Minimo", "ctrlMinimo", Kind::Number, Both},
        {"Maximo", "ctrlMaximo", Kind::Number, Both},
        {"DiasEntrega", "ctrlDiasEntrega", Kind::DeliveryDays, Both},
        // The type first: its list decides the forms the commission may take.
        {"TipoComision", "ctrlTipoComision", Kind::Option, Recipe},
        {"FormaComision", "ctrlFormaComision", Kind::Option, Recipe},
        {"Comision", "ctrlComision", Kind::Number, Recipe},
        {"PPuntos", "ctrlPPuntos", Kind::Money, Recipe},
        {"Notas", "ctrlNotas", Kind::Memo, Both},
        // Shown from the product only when it is stored; a new one shows the defaults.
        {"Visible", "ctrlVisible", Kind::Flag, Recipe},
        {"ITipo", "ctrlITipo", Kind::Option, Both},
    };
    return table;
}

QList<Field> fieldsOf(int editor)
{
    QList<Field> chosen;
    for (const Field& f : fields())
        if (f.editors & editor)
            chosen << f;
    return chosen;
}

const QList<ReferenceList>& referenceLists()
{
    static const QList<ReferenceList> lists = {
        {"ctrlIDivisa", "V_Divisas", "Codigo", "Descripcion", "Divisa"},
        {"ctrlIMarca", "V_Marcas", "Codigo", "Descripcion", "Marca"},
        {"ctrlIDepartamento", "V_Departamentos", "Codigo", "Descripcion", "Departamento"},
        {"ctrlImpuestos", "V_CfgImpuestos", "", "Nombre", "Impuestos"},
        {"ctrlProveedor1", "V_Proveedores", "Codigo", "Nombre", "Proveedor 1"},
        {"ctrlProveedor2", "V_Proveedores", "Codigo", "Nombre", "Proveedor 2"},
        {"ctrlProveedor3", "V_Proveedores", "Codigo", "Nombre", "Proveedor 3"},
    };
    return lists;
}

QString linesQuery(int productClass)
{
    // The class is one of the editors' own two constants, never typed.
    return QStringLiteral("SELECT Sys_PK,Codigo,Descripcion FROM Linea WHERE Clase=%1").arg(
        productClass == kRecipeClass ? kRecipeClass : kRawMaterialClass);
}

const Defaults& defaults()
{
    static const Defaults values;
    return values;
}

const Options& stockTypes()
{
    static const Options options = {{QStringLiteral("No inventariable"), 1}, {QStringLiteral("Inventariable"), 2}};
    return options;
}

const Options& commissionTypes()
{
    static const Options options = {
        {QStringLiteral("Sin Comisión"), 0}, {QStringLiteral("En Dinero"), 1}, {QStringLiteral("En Porcentajes"), 2}};
    return options;
}

const Options& commissionForms()
{
    static const Options options = {{QStringLiteral("Ninguno"), 0},
                                    {QStringLiteral("Por Producto"), 1},
                                    {QStringLiteral("Por Precio"), 2},
                                    {QStringLiteral("Por Vendedor"), 3}};
    return options;
}

QStringList lockedControls(int editor)
{
    QStringList names = {
        QStringLiteral("ctrlCodigo"),       QStringLiteral("ctrlILinea"),         QStringLiteral("ctrlIMarca"),
        QStringLiteral("ctrlCodBar1"),      QStringLiteral("ctrlCodBar2"),        QStringLiteral("ctrlCodBar3"),
        QStringLiteral("ctrlDescripcion"),  QStringLiteral("ctrlIDivisa"),        QStringLiteral("ctrlITipo"),
        QStringLiteral("ctrlIDepartamento"), QStringLiteral("ctrlUnidad"),        QStringLiteral("ctrlFactorB"),
        QStringLiteral("ctrlUnidadB"),      QStringLiteral("ctrlFactorC"),        QStringLiteral("ctrlUnidadC"),
        QStringLiteral("ctrlFactorD"),      QStringLiteral("ctrlUnidadD"),        QStringLiteral("ctrlFactorE"),
        QStringLiteral("ctrlUnidadE"),      QStringLiteral("ctrlCostoUltimo"),    QStringLiteral("ctrlMetodoValuacion"),
        QStringLiteral("ctrlPRO"),          QStringLiteral("ctrlImpuestos"),      QStringLiteral("ctrlProveedor1"),
        QStringLiteral("ctrlProveedor2"),   QStringLiteral("ctrlProveedor3"),     QStringLiteral("ctrlMinimo"),
        QStringLiteral("ctrlMaximo"),       QStringLiteral("ctrlDiasEntrega"),    QStringLiteral("ctrlNotas"),
    };
    if (editor == Recipe)
        names << QStringLiteral("ctrlVisible") << QStringLiteral("ctrlPrices") << QStringLiteral("ctrlFlaglimites")
              << QStringLiteral("ctrlflagUtilidad") << QStringLiteral("ctrlFormaComision")
              << QStringLiteral("ctrlTipoComision") << QStringLiteral("ctrlComision") << QStringLiteral("ctrlPPuntos");
    return names;
}

} // namespace menuworks::product
