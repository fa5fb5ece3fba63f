#pragma once

namespace schema {

class Schema;

// Each area of the suite adds its tables here, one function per area.
void defineSystemTables(Schema& schema);
void defineAuditTables(Schema& schema);
void defineUserTables(Schema& schema);
void defineGeographyTables(Schema& schema);
void defineSeatTables(Schema& schema);

} // namespace schema
