#pragma once

#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace contactdeck {

// The countries the new-prospect dialog offers, in its order: the home
// country first as the default and again at its place among the others.
const QStringList& prospectCountries();
// The states of the home country; any other country has the one entry
// notApplicableState().
const QStringList& homeStates();
QString homeCountry();
QString notApplicableState();
// The states a country offers.
QStringList statesOf(const QString& country);

// The lists the prospect texts are classified by: each routine adds its
// text to its table when the table does not hold it yet (compared as the
// collation compares), so a text entered twice is listed once. False with
// the connection's error when the engine refuses.
bool AddInteresContacto(db::Connection& cnn, const QString& text);
bool AddOrigenContacto(db::Connection& cnn, const QString& text);
bool AddReferenciaContacto(db::Connection& cnn, const QString& text);

// The texts of a prospect as the dialog's fields hold them.
struct NewProspect
{
    QString nombre;
    QString telefono;
    QString correo;
    QString empresa;
    QString puesto;
    QString pais;
    QString estado;   // "" when no state is chosen
    QString ciudad;
    QString interes;
    QString obtencion;
    QString referencia;
    QString notas;
};

// The first check a prospect fails, in the dialog's order: the message and
// the field to put the focus on; an empty message when all pass.
struct ProspectFault
{
    QString message;
    const char* field = nullptr;
};
ProspectFault checkProspect(const NewProspect& p);

// A text as the prospect row keeps it: without apostrophes.
QString withoutApostrophes(const QString& text);
// The comments the row keeps: how the data was obtained, the referral and
// the notes, each on its own line (CR LF), the notes followed by a blank.
QString prospectComments(const NewProspect& p);
// The value uf_Pais keeps: the home country's code, else the text.
QString countryValue(const QString& country);

// Writes the prospect row (a contact, received, without colour, entered by
// hand) for the executive (0: nobody). False with the connection's error.
bool storeProspect(db::Connection& cnn, const NewProspect& p, qint32 ejecutivo);

} // namespace contactdeck
