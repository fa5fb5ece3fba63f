/*
 * Looks up products by code, bar code or a given column, refusing blank input before any query is
 * made. The lookups themselves are left to the inherited loaders.
 */
#include "framework/entities/Entities.h"

namespace entities {

bool Producto::LoadByCode(const QString& code, db::Connection* Cnn, int NivelCarga)
{
    return !code.trimmed().isEmpty() && LoadFromADOCByCodigo(code, Cnn, NivelCarga);
}

bool Producto::LoadByBarcode(const QString& barcode, db::Connection* Cnn, int NivelCarga)
{
    // Empty bar codes are many; none of them names a product.
    if (barcode.trimmed().isEmpty())
        return false;
    // The columns are tried in order and the first match ends the search.
    return LoadFromADOCByCodBar1(barcode, Cnn, NivelCarga) || LoadFromADOCByCodBar2(barcode, Cnn, NivelCarga)
           || LoadFromADOCByCodBar3(barcode, Cnn, NivelCarga);
}

bool Producto::loadByText(const QString& column, const QString& value, db::Connection* Cnn, int NivelCarga)
{
    // Blank text still changes the object, since AddNew runs before false is returned; LoadByCode
    // leaves it alone.
    if (value.trimmed().isEmpty()) {
        AddNew();
        return false;
    }
    return loadByKeyColumn(column, value.trimmed(), Cnn, NivelCarga);
}

} // namespace entities
