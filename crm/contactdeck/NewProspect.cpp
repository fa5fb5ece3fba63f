/*
 * Supplies the choices, the checks and the database writes behind entering a new prospect. The
 * country and state lists are fixed texts, and the home country's exact spelling ties them
 * together: it decides which states are offered and which value is stored. checkProspect is meant
 * to run before storeProspect, which writes what it gets without checking it again. Apostrophes
 * are dropped and the comments are put together on the way into the row, so the caller's
 * NewProspect stays unchanged. Nothing is shared between calls beyond the two constant lists.
 */
#include "crm/contactdeck/NewProspect.h"

#include "framework/db/Connection.h"

#include <QUuid>
#include <QVariant>

namespace contactdeck {

namespace {

// One lookup list: its table and its text column, both fixed here.
bool addLookupText(db::Connection& cnn, const char* table, const char* column, const QString& text)
{
    // ut_version_esquema serves as a row source for the SELECT and must hold a row for the insert
    // to happen; LIMIT 1 keeps several rows there from adding the text several times. Table and
    // column names cannot be bound, so they are put into the statement, while the text is bound
    // twice: once to insert, once to compare.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT ? FROM ut_version_esquema WHERE NOT EXISTS "
                                       "(SELECT 1 FROM %1 WHERE %2 = ?) LIMIT 1")
                            .arg(QLatin1String(table), QLatin1String(column));
    // Another workstation adding the same text at the same moment loses to
    // the unique index: the text is there all the same.
    return cnn.Execute(sql, {text, text}) || cnn.lastErrorKind() == db::ErrorKind::DuplicateKey;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. The home country stands at positions 0 and 18; a search by text from the start finds
// position 0.
const QStringList& prospectCountries()
{
    static const QStringList countries = {
        QString::fromUtf8("México"), QString::fromUtf8("España"), QStringLiteral("Argentina"),
        QStringLiteral("Bolivia"), QStringLiteral("Brasil"), QStringLiteral("Chile"), QStringLiteral("Colombia"),
        QStringLiteral("Costa Rica"), QStringLiteral("Cuba"), QString::fromUtf8("República Dominicana"),
        QStringLiteral("Ecuador"), QStringLiteral("El Salvador"), QStringLiteral("Guadalupe"),
        QStringLiteral("Guatemala"), QStringLiteral("Guayana Francesa"), QString::fromUtf8("Haití"),
        QStringLiteral("Honduras"), QStringLiteral("Martinica"), QString::fromUtf8("México"),
        QStringLiteral("Nicaragua"), QString::fromUtf8("Panamá"), QStringLiteral("Paraguay"),
        QString::fromUtf8("Perú"), QStringLiteral("Puerto Rico"), QStringLiteral("Uruguay"),
        QStringLiteral("Venezuela"), QStringLiteral("- Otros paises -")};
    return countries;
}

const QStringList& homeStates()
{
    static const QStringList states = {
        QStringLiteral("Distrito federal"), QStringLiteral("Aguascalientes"), QStringLiteral("Baja California Norte"),
        QStringLiteral("Baja California Sur"), QStringLiteral("Campeche"), QStringLiteral("Chiapas"),
        QStringLiteral("Chihuahua"), QStringLiteral("Coahuila"), QStringLiteral("Colima"), QStringLiteral("Durango"),
        QStringLiteral("Guanajuato"), QStringLiteral("Guerrero"), QStringLiteral("Hidalgo"), QStringLiteral("Jalisco"),
        QString::fromUtf8("México"), QString::fromUtf8("Michoacán de Ocampo"), QStringLiteral("Morelos"),
        QStringLiteral("Nayarit"), QString::fromUtf8("Nuevo León"), QStringLiteral("Oaxaca"), QStringLiteral("Puebla"),
        QString::fromUtf8("Querétaro"), QStringLiteral("Quintana Roo"), QString::fromUtf8("San Luis Potosí"),
        QStringLiteral("Sinaloa"), QStringLiteral("Sonora"), QStringLiteral("Tabasco"), QStringLiteral("Tamaulipas"),
        QStringLiteral("Tlaxcala"), QStringLiteral("Veracruz"), QString::fromUtf8("Yucatán"),
        QStringLiteral("Zacatecas")};
    return states;
}

// statesOf and countryValue compare with this text exactly, accent and case included, so it must
// stay spelled as in prospectCountries.
QString homeCountry()
{
    return QString::fromUtf8("México");
}

// Not empty, so a prospect from abroad passes the state check of checkProspect.
QString notApplicableState()
{
    return QStringLiteral("<No aplica>");
}

// "México" gives the 32 home states; "mexico" or an empty text gives the single entry for not
// applicable.
QStringList statesOf(const QString& country)
{
    return country == homeCountry() ? homeStates() : QStringList{notApplicableState()};
}

bool AddInteresContacto(db::Connection& cnn, const QString& text)
{
    return addLookupText(cnn, "ut_InteresContacto", "uf_Interes", text);
}

bool AddOrigenContacto(db::Connection& cnn, const QString& text)
{
    return addLookupText(cnn, "ut_OrigenContacto", "uf_Origen", text);
}

bool AddReferenciaContacto(db::Connection& cnn, const QString& text)
{
    return addLookupText(cnn, "ut_ReferenciaContacto", "uf_Referencia", text);
}

// Stops at the first failing test, so a form with several gaps reports them one at a time. The
// field names are string literals and stay valid after the call.
ProspectFault checkProspect(const NewProspect& p)
{
    // Lengths are taken after trimming: " Ana " counts 3 and fails, "Ana R" counts 5 and passes.
    if (p.nombre.trimmed().size() < 5)
        return {QStringLiteral("Indique el nombre completo"), "txtNombre"};
    if (p.telefono.trimmed().size() < 10)
        return {QString::fromUtf8("Indique el teléfono con clave LADA"), "txtTelefono"};
    if (!p.correo.contains(QLatin1Char('@')) || p.correo.trimmed().size() < 5)
        return {QString::fromUtf8("Indique una dirección de correo electrónico"), "txtCorreo"};
    if (p.estado.isEmpty())
        return {QStringLiteral("Indique el estado o provincia"), "cEdo"};
    if (p.ciudad.trimmed().isEmpty())
        return {QStringLiteral("Indique la ciudad"), "cCiudad"};
    if (p.interes.trimmed().isEmpty())
        return {QString::fromUtf8("Indique el interés del prospecto"), "cInteres"};
    if (p.obtencion.trimmed().isEmpty())
        return {QStringLiteral("Indique la manera como obtuvo los datos del prospecto"), "cObtencion"};
    if (p.referencia.trimmed().isEmpty())
        return {QString::fromUtf8("Indique el medio por el que el prospecto se enteró de nosotros"), "cReferencia"};
    return {};
}

// Works on a copy: "O'Brien" becomes "OBrien" and the argument keeps its apostrophe.
QString withoutApostrophes(const QString& text)
{
    return QString(text).remove(QLatin1Char('\''));
}

// With "Feria", "Radio" and "Llamar" the result is "Obtenido: Feria", CR LF, "Referencia: Radio",
// CR LF, "Llamar ". Empty notes still leave the final blank.
QString prospectComments(const NewProspect& p)
{
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("Obtenido: ") + p.obtencion + crLf + QStringLiteral("Referencia: ") + p.referencia + crLf
           + p.notas + QLatin1Char(' ');
}

// Only the home country is shortened, to "MX"; other entries, "- Otros paises -" among them, are
// stored as they read.
QString countryValue(const QString& country)
{
    return country == homeCountry() ? QStringLiteral("MX") : country;
}

bool storeProspect(db::Connection& cnn, const NewProspect& p, qint32 ejecutivo)
{
    // The row's GUID is made here: one form for both engines.
    const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    // The cleaning comes last, after the country value and the comments are built, so apostrophes
    // from any of the parts are gone.
    const auto clean = [](const QString& text) { return QVariant(withoutApostrophes(text)); };
    // The twelve values bind by position: the GUID, ten cleaned texts in the order of the columns
    // from uf_Nombre to uf_Comentarios, then the executive. A new column needs its placeholder and
    // its value at the same place. Executive 0 is written as NULL, not as the number 0.
    return cnn.Execute(
        QStringLiteral("INSERT INTO ut_icontact (Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_User, Sys_LastUser, "
                       "Sys_Exported, Sys_DTExported, Sys_Info, uf_Nombre, uf_EMail, uf_Telefono, uf_Empresa, "
                       "uf_Puesto, uf_Pais, uf_Estado, uf_Ciudad, uf_Interes, uf_Comentarios, uf_fecha, "
                       "uf_iejecutivo, uf_status, uf_tipo, uf_color, uf_redirect) VALUES (NOW(), ?, NOW(), '@', '@', "
                       "0, NOW(), '@', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURDATE(), ?, 0, 1, 0, 'URL_Directo')"),
        {guid, clean(p.nombre), clean(p.correo), clean(p.telefono), clean(p.empresa), clean(p.puesto),
         clean(countryValue(p.pais)), clean(p.estado), clean(p.ciudad), clean(p.interes),
         clean(prospectComments(p)), ejecutivo != 0 ? QVariant(ejecutivo) : QVariant()});
}

} // namespace contactdeck
