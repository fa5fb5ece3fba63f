#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void definePartyTables(Schema& s)
{
    Table& domicilio = entityTable(s, QStringLiteral("Domicilio"));
    domicilio.text(QStringLiteral("Direccion"), 255)
        .text(QStringLiteral("Colonia"), 100)
        .text(QStringLiteral("CodPos"), 10)
        .text(QStringLiteral("Telefonos"), 100)
        .column(QStringLiteral("Notas"), Type::LongText)
        .index({QStringLiteral("CodPos")});
    ref(domicilio, QStringLiteral("ICiudad"), QStringLiteral("Ciudad"));

    entityTable(s, QStringLiteral("TipoCliente"))
        .text(QStringLiteral("Codigo"), 30)
        .text(QStringLiteral("Descripcion"), 100).notNull();

    // Customers. Uf_Sys_Baja is set when a customer is withdrawn (NULL:
    // active). Estatus and Clasificacion are the two plain numbers the
    // customer screens set on every save.
    Table& cliente = entityTable(s, QStringLiteral("Cliente"));
    cliente.text(QStringLiteral("Codigo"), 30).notNull()
        .text(QStringLiteral("Nombre"), 150)
        .text(QStringLiteral("RFC"), 20)
        .text(QStringLiteral("CURP"), 20)
        .text(QStringLiteral("Telefonos"), 100)
        .text(QStringLiteral("eMail"), 100)
        .column(QStringLiteral("Notas"), Type::LongText)
        .unique({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")})
        .index({QStringLiteral("Telefonos")});
    ref(cliente, QStringLiteral("Domicilio1"), QStringLiteral("Domicilio"));
    ref(cliente, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    ref(cliente, QStringLiteral("Tipo"), QStringLiteral("TipoCliente"));
    cliente.column(QStringLiteral("Descuento"), Type::Double).defaultValue(0)
        .column(QStringLiteral("Precio"), Type::Long).notNull().defaultValue(1)
        .column(QStringLiteral("LimiteCredito"), Type::Money).notNull().defaultValue(0)
        .column(QStringLiteral("Uf_Sys_Baja"), Type::DateTime)
        .column(QStringLiteral("Estatus"), Type::Long).notNull().defaultValue(1)
        .column(QStringLiteral("Clasificacion"), Type::Long).notNull().defaultValue(0)
        .index({QStringLiteral("Uf_Sys_Baja")});

    // Waiters. uf_Capitan marks a captain; UF_IUser links the waiter to a
    // user; Sys_Info holds the GUID its executive is known by.
    Table& agente = entityTable(s, QStringLiteral("Agente"));
    agente.text(QStringLiteral("Codigo"), 10).notNull()
        .text(QStringLiteral("Nombre"), 100)
        .column(QStringLiteral("PComision"), Type::Double).defaultValue(0)
        .text(QStringLiteral("Telefono"), 50)
        .text(QStringLiteral("eMail"), 100)
        .column(QStringLiteral("Notas"), Type::LongText)
        .text(QStringLiteral("CodNomina"), 30)
        .column(QStringLiteral("uf_Capitan"), Type::Boolean).notNull().defaultValue(0)
        .unique({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")})
        .index({QStringLiteral("Sys_Info")});
    ref(agente, QStringLiteral("IDomicilio"), QStringLiteral("Domicilio"));
    ref(agente, QStringLiteral("UF_IUser"), QStringLiteral("TUser"), OnDelete::SetNull);

    // How a waiter identifies himself at the waiter terminal: his password
    // and his identification text, both as the waiter-password transform
    // gives them. The number pad looks the transformed text up.
    Table& credentials = entityTable(s, QStringLiteral("tlvnPWDAgente"));
    ref(credentials, QStringLiteral("FKAgente"), QStringLiteral("Agente"));
    credentials.text(QStringLiteral("PWD"), 255)
        .text(QStringLiteral("Cadena"), 255)
        .index({QStringLiteral("Cadena")});

    entityTable(s, QStringLiteral("Repartidor"))
        .text(QStringLiteral("Codigo"), 10).notNull()
        .text(QStringLiteral("Nombre"), 100)
        .unique({QStringLiteral("Codigo")});

    entityTable(s, QStringLiteral("TarjetaCredito"))
        .text(QStringLiteral("Descripcion"), 50).notNull();

    // Defaults of the sales of a workstation (its key is a workstation
    // setting): the customer a sale gets when none is chosen.
    Table& defaults = entityTable(s, QStringLiteral("VentaPredeterminada"));
    defaults.text(QStringLiteral("Descripcion"), 100);
    ref(defaults, QStringLiteral("ICliente"), QStringLiteral("Cliente"));
}

} // namespace schema
