/*
 * Holds helpers for the dialog time-out, text padding, recordset access, a customer's fiscal
 * address, percentage amounts and events sent to a script's proxy. The time-out and the percentage
 * amounts depend on the library context, which supplies the settings, the method and the shared
 * functions. The address is built in steps: AbrirRecordset runs the query, ValorCampo and text()
 * turn missing values into empty strings, and AgregarTexto puts the separators in front of the
 * parts.
 */
#include "controls/fingerkit/mdlCtr.h"

#include "controls/fingerkit/LibraryContext.h"
#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqlbn/vqLBN.h"

#include <QLocale>

#include <cmath>

namespace fingerkit {

namespace {

const settings::NodeSetting kDialogTimeout{settings::kSuiteApplication, "POSVAR", "dialogtimeout", "45"};

// Fill characters on each side when centring: half, rounded half to even.
int halfToEven(int n)
{
    // 3 gives 1.5 and so 2; 5 gives 2.5 and also 2.
    return static_cast<int>(vb::CLng(n / 2.0));
}

// VB's Trim: blanks only, not tabs or line breaks.
QString trimBlanks(const QString& value)
{
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && value.at(last - 1) == QLatin1Char(' '))
        --last;
    return value.mid(first, last - first);
}

// A cell read as text: Null and Empty are "".
QString text(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    return value.toString();
}

} // namespace

qint16 dialogTimeoutFromText(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // 45.5 becomes 46 and 44.5 becomes 44. The range is tested while the value is still a double,
    // since 40000, for example, would not fit the cast below.
    const double rounded = std::nearbyint(value);  // the default mode: halves to even
    // Beyond 16 bits is no time-out at all; a negative one means never.
    if (rounded < 0 || rounded > 32767)
        return 0;
    return static_cast<qint16>(rounded);
}

qint16 DialogTimeout()
{
    return dialogTimeoutFromText(context().settings().Get(kDialogTimeout));
}

QString AlinearTexto(const QString& Texto, qint16 Ancho, qint16 Alineacion, const QString& Relleno)
{
    if (Ancho < 0)
        return {};
    // The cut comes before Alineacion is looked at, so a long text is shortened even with an
    // unknown alignment, while a text that fits then gives an empty string.
    if (Texto.size() > Ancho)
        return Texto.left(Ancho);
    if (Alineacion < 0 || Alineacion > 2)
        return {};
    if (Relleno.isEmpty())
        return Texto;
    // Only the first character of Relleno is used. "12" in 6 places filled with "0" gives "120000"
    // for 0, "000012" for 1 and "001200" for 2.
    const int n = Ancho - static_cast<int>(Texto.size());
    const QChar fill = Relleno.at(0);
    switch (Alineacion) {
    case 0: return Texto + QString(n, fill);
    case 1: return QString(n, fill) + Texto;
    default: {
        const QString side(halfToEven(n), fill);
        return side + Texto + side;
    }
    }
}

std::optional<db::Recordset> AbrirRecordset(db::Connection* Conexion, const QString& SQL, const QVariantList& values)
{
    if (!Conexion || !Conexion->isOpen())
        return std::nullopt;
    return Conexion->OpenRecordset(SQL, values);
}

QVariant ValorCampo(const db::Recordset& Datos, const QString& Campo)
{
    // No row, an unknown field and a Null all come back as Empty, so callers have one case to
    // test.
    if (!Datos.hasRow() || Datos.FieldIndex(Campo) < 0)
        return {};
    const QVariant value = Datos.value(Campo);
    return vb::IsNull(value) ? QVariant() : value;
}

QString DomicilioFiscalTexto(qint32 PKCliente, db::Connection* Conexion)
{
    const auto rs = AbrirRecordset(
        Conexion,
        QStringLiteral("SELECT Domicilio.Direccion, Domicilio.Colonia, Domicilio.CodPos, Domicilio.Telefonos, "
                       "Domicilio.Notas, Ciudad.Nombre AS NomCiudad, EdoProv.Nombre AS NomEstado, "
                       "Pais.Nombre AS NomPais "
                       "FROM Cliente INNER JOIN Domicilio ON Cliente.Domicilio1 = Domicilio.Sys_PK "
                       "INNER JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK "
                       "INNER JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK "
                       "INNER JOIN Pais ON EdoProv.IPais = Pais.Sys_PK "
                       "WHERE Cliente.Sys_PK = ?"),
        {PKCliente});
    if (!rs)
        return {};
    // The inner joins give no row when the customer has no address or a link from city to state to
    // country is broken. Without an open connection the result is an empty string instead of this
    // message.
    if (!rs->hasRow())
        return QStringLiteral("Sin domicilio fiscal.");

    const auto value = [&](const char* name) { return text(ValorCampo(*rs, QString::fromLatin1(name))); };
    QString street = value("Direccion");
    street.replace(QLatin1Char('|'), QLatin1Char(' '));
    street = trimBlanks(street);

    // Each part brings its separator in front, and an empty part adds neither: "Calle 5", "Centro"
    // and "06000" give "Calle 5, Centro. 06000", and without the Colonia "Calle 5. 06000". Phones
    // and notes each start a new line.
    QString result = AgregarTexto(street, false, false, false, false, true);
    result += AgregarTexto(value("Colonia"), true, true, false, false, true);
    result += AgregarTexto(value("CodPos"), true, false, true, false, true);
    result += AgregarTexto(value("NomCiudad"), true, true, false, false, true);
    result += AgregarTexto(value("NomEstado"), true, true, false, false, true);
    result += AgregarTexto(value("NomPais"), true, true, false, false, true);
    result += AgregarTexto(value("Telefonos"), false, false, false, true, true);
    result += AgregarTexto(value("Notas"), false, false, false, true, true);
    return result;
}

QString AgregarTexto(const QString& Texto, bool Espacio, bool Coma, bool Punto, bool SaltoLinea, bool OmitirVacio)
{
    if (OmitirVacio && trimBlanks(Texto).isEmpty())
        return {};
    QString prefix;
    if (Coma)
        prefix += QLatin1Char(',');
    if (Punto)
        prefix += QLatin1Char('.');
    if (SaltoLinea)
        prefix += QStringLiteral("\r\n");
    if (Espacio)
        prefix += QLatin1Char(' ');
    return prefix + Texto;
}

double AmountConversionA(double Importe, double Porcentaje)
{
    return context().sharedFunctions().AmountConversionA(context().percentageMethod(), Importe, Porcentaje);
}

double AmountConversionB(double Importe, double Porcentaje)
{
    return context().sharedFunctions().AmountConversionB(context().percentageMethod(), Importe, Porcentaje);
}

void raiseThrough(QObject* proxy, const QString& eventName, const QString& data)
{
    // RaiseEvent is looked up by name at run time, so the proxy must offer it as a slot or
    // invokable method taking two QStrings. Otherwise Qt makes no call, and the failure is not
    // reported to the caller.
    if (proxy)
        QMetaObject::invokeMethod(proxy, "RaiseEvent", Q_ARG(QString, eventName), Q_ARG(QString, data));
}

} // namespace fingerkit
