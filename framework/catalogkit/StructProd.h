#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

namespace catalogkit {

// The structure with which the host's product browser shows products by
// line: the group level (a table of lines), the item level (products), the
// members that edit, open by key and delete items and groups, and the
// object that answers them.
struct StructTypeProductos
{
    QString GrupoTabla, GrupoClave, GrupoClavePadre, GrupoMostrar, GrupoTitulo;
    QString ItemTabla, ItemClave, ItemClavePadre, ItemMostrar, ItemCodigo;
    QString ItemEditor, ItemEditorPorClave, ItemEliminarPorClave;
    QString GrupoEditor, GrupoEditorPorClave, GrupoEliminarPorClave;
    QPointer<QObject> Objeto;
};

// The same for products by line and by product group, with the table that
// links products and groups.
struct StructProdXGrupo
{
    QString LineaTabla, LineaClave, LineaClavePadre, LineaMostrar, LineaTitulo;
    QString GrupoTabla, GrupoClave, GrupoClavePadre, GrupoMostrar, GrupoTitulo;
    QString ItemTabla, ItemClave, ItemClavePadre, ItemMostrar, ItemCodigo;
    QString LigaTabla, LigaClaveItem, LigaClaveGrupo;
    QString ItemEditor, ItemEditorPorClave, ItemEliminarPorClave;
    QString GrupoEditor, GrupoEditorPorClave, GrupoEliminarPorClave;
    QPointer<QObject> Objeto;
};

} // namespace catalogkit

Q_DECLARE_METATYPE(catalogkit::StructTypeProductos)
Q_DECLARE_METATYPE(catalogkit::StructProdXGrupo)
