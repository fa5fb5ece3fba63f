/*
 * Declares the functions that fill a Schema with the suite's description, group by group; they
 * take it by reference, so a forward declaration is enough here. Tables are created in the order
 * they are added, so a group must run before the groups whose columns reference its tables.
 */
#pragma once

namespace schema {

class Schema;

// Each area of the suite adds its tables here, one function per area.
void defineSystemTables(Schema& schema);
void defineAuditTables(Schema& schema);
void defineUserTables(Schema& schema);
void defineGeographyTables(Schema& schema);
void defineCatalogTables(Schema& schema);
void definePartyTables(Schema& schema);
void defineCashTables(Schema& schema);
void defineSaleTables(Schema& schema);
void defineStockTables(Schema& schema);
void defineAccountTables(Schema& schema);
void defineInstallationTables(Schema& schema);
void defineFrameworkViews(Schema& schema);
void defineSeatTables(Schema& schema);
void defineOrderEntryTables(Schema& schema);
void defineProductionTables(Schema& schema);
void defineCrmPartyTables(Schema& schema);
void defineCrmMetadataTables(Schema& schema);
void defineCrmProjectTables(Schema& schema);
void defineContactDeskTables(Schema& schema);

} // namespace schema
