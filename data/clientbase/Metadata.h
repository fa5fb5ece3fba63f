#pragma once

#include "framework/datacore/DataObject.h"

namespace core { class ObjectFactory; }

namespace clientbase {

// The CRM's catalogues. Each class is a data object over the table of its
// name: its own fields (in the order its descriptors are built), typed
// properties over them and, but for the status transition, a finder by its
// natural key. Everything else (loading by key, GUID or recordset, lazy
// loading by level, saving, deletion, XML, events, disposal) is the
// data-object pattern. Names and keys are not kept unique: a finder loads the
// first row the engine returns. Flags and enumeration values are stored as
// given, unchecked.

// The base of the catalogue classes: a finder over one of the class's finder
// columns, bound as a text.
class CatalogueEntity : public datacore::DataObject
{
    Q_OBJECT
protected:
    using DataObject::DataObject;
    bool findBy(const QString& column, const QString& value, db::Connection* Cnn, int NivelCarga)
    {
        return loadByKeyColumn(column, value, Cnn, NivelCarga);
    }
    // The same, handing back through `*Cnn` the connection found through
    // the parent chain when the caller gave none and the object had none.
    // Each finder has both forms: pass a connection, a named pointer to one
    // (to be handed one back) or nothing; a bare nullptr fits both forms.
    bool findBy(const QString& column, const QString& value, db::Connection** Cnn, int NivelCarga);
};

// A catalogue entry found by its name (`Nombre`, required, up to 50
// characters).
class NamedCatalogue : public CatalogueEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
public:
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }

    Q_INVOKABLE bool LoadFromADOCByNombre(const QString& vNombre, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return findBy(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }
    bool LoadFromADOCByNombre(const QString& vNombre, db::Connection** Cnn, int NivelCarga = 1)
    {
        return findBy(QStringLiteral("Nombre"), vNombre, Cnn, NivelCarga);
    }

protected:
    using CatalogueEntity::CatalogueEntity;
};

// A relation type: which kinds of parties a relation of it joins
// (`MTipo`, an EnumcMTRelacion value). Table "TpRelacion".
class TpRelacion : public CatalogueEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Descripcion READ Descripcion WRITE setDescripcion)
    Q_PROPERTY(int MTipo READ MTipo WRITE setMTipo)
public:
    Q_INVOKABLE explicit TpRelacion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Descripcion() { return textField(QStringLiteral("Descripcion")); }
    void setDescripcion(const QString& v) { setFieldbyName(QStringLiteral("Descripcion"), v); }
    int MTipo() { return static_cast<int>(longField(QStringLiteral("MTipo"))); }
    void setMTipo(int v) { setFieldbyName(QStringLiteral("MTipo"), v); }

    Q_INVOKABLE bool LoadFromADOCByDescripcion(const QString& vDescripcion, db::Connection* Cnn = nullptr,
                                               int NivelCarga = 1)
    {
        return findBy(QStringLiteral("Descripcion"), vDescripcion, Cnn, NivelCarga);
    }
    bool LoadFromADOCByDescripcion(const QString& vDescripcion, db::Connection** Cnn, int NivelCarga = 1)
    {
        return findBy(QStringLiteral("Descripcion"), vDescripcion, Cnn, NivelCarga);
    }
};

// A role a party plays in a relation of one type (`ITpRelacion`), open to
// persons, organisations, both or neither. Table "MDRol".
class MDRol : public NamedCatalogue
{
    Q_OBJECT
    Q_PROPERTY(bool bOrganizaciones READ bOrganizaciones WRITE setbOrganizaciones)
    Q_PROPERTY(bool bPersonas READ bPersonas WRITE setbPersonas)
    Q_PROPERTY(clientbase::TpRelacion* ITpRelacion READ ITpRelacion WRITE setITpRelacion)
public:
    Q_INVOKABLE explicit MDRol(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    bool bOrganizaciones() { return boolField(QStringLiteral("bOrganizaciones")); }
    void setbOrganizaciones(bool v) { setFieldbyName(QStringLiteral("bOrganizaciones"), v); }
    bool bPersonas() { return boolField(QStringLiteral("bPersonas")); }
    void setbPersonas(bool v) { setFieldbyName(QStringLiteral("bPersonas"), v); }
    TpRelacion* ITpRelacion() { return entityField<TpRelacion>(QStringLiteral("ITpRelacion")); }
    void setITpRelacion(TpRelacion* v) { setObjectField(QStringLiteral("ITpRelacion"), v); }

};

// A role in a project's work team, with its responsibilities, a minimum
// and a maximum and three flags, none of them interpreted. Table
// "MDRolProyecto".
class MDRolProyecto : public NamedCatalogue
{
    Q_OBJECT
    Q_PROPERTY(bool bExterno READ bExterno WRITE setbExterno)
    Q_PROPERTY(bool bNosotros READ bNosotros WRITE setbNosotros)
    Q_PROPERTY(bool bOrganizacion READ bOrganizacion WRITE setbOrganizacion)
    Q_PROPERTY(qint32 Maximo READ Maximo WRITE setMaximo)
    Q_PROPERTY(qint32 Minimo READ Minimo WRITE setMinimo)
    Q_PROPERTY(QString Responsabilidades READ Responsabilidades WRITE setResponsabilidades)
public:
    Q_INVOKABLE explicit MDRolProyecto(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    bool bExterno() { return boolField(QStringLiteral("bExterno")); }
    void setbExterno(bool v) { setFieldbyName(QStringLiteral("bExterno"), v); }
    bool bNosotros() { return boolField(QStringLiteral("bNosotros")); }
    void setbNosotros(bool v) { setFieldbyName(QStringLiteral("bNosotros"), v); }
    bool bOrganizacion() { return boolField(QStringLiteral("bOrganizacion")); }
    void setbOrganizacion(bool v) { setFieldbyName(QStringLiteral("bOrganizacion"), v); }
    qint32 Maximo() { return static_cast<qint32>(longField(QStringLiteral("Maximo"))); }
    void setMaximo(qint32 v) { setFieldbyName(QStringLiteral("Maximo"), v); }
    qint32 Minimo() { return static_cast<qint32>(longField(QStringLiteral("Minimo"))); }
    void setMinimo(qint32 v) { setFieldbyName(QStringLiteral("Minimo"), v); }
    QString Responsabilidades() { return textField(QStringLiteral("Responsabilidades")); }
    void setResponsabilidades(const QString& v) { setFieldbyName(QStringLiteral("Responsabilidades"), v); }

};

// A status value, found by its text key `ID`. Table "MDStatus".
class MDStatus : public CatalogueEntity
{
    Q_OBJECT
    Q_PROPERTY(qint32 Color READ Color WRITE setColor)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString Nombre READ Nombre WRITE setNombre)
    Q_PROPERTY(QString SegItem READ SegItem WRITE setSegItem)
    Q_PROPERTY(qint32 Valor READ Valor WRITE setValor)
public:
    Q_INVOKABLE explicit MDStatus(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    qint32 Color() { return static_cast<qint32>(longField(QStringLiteral("Color"))); }
    void setColor(qint32 v) { setFieldbyName(QStringLiteral("Color"), v); }
    QString ID() { return textField(QStringLiteral("ID")); }
    void setID(const QString& v) { setFieldbyName(QStringLiteral("ID"), v); }
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    void setNombre(const QString& v) { setFieldbyName(QStringLiteral("Nombre"), v); }
    QString SegItem() { return textField(QStringLiteral("SegItem")); }
    void setSegItem(const QString& v) { setFieldbyName(QStringLiteral("SegItem"), v); }
    qint32 Valor() { return static_cast<qint32>(longField(QStringLiteral("Valor"))); }
    void setValor(qint32 v) { setFieldbyName(QStringLiteral("Valor"), v); }

    Q_INVOKABLE bool LoadFromADOCByID(const QString& vID, db::Connection* Cnn = nullptr, int NivelCarga = 1)
    {
        return findBy(QStringLiteral("ID"), vID, Cnn, NivelCarga);
    }
    bool LoadFromADOCByID(const QString& vID, db::Connection** Cnn, int NivelCarga = 1)
    {
        return findBy(QStringLiteral("ID"), vID, Cnn, NivelCarga);
    }
};

// An activity type: where it applies, who holds it and for how long
// (`Tiempo` counted in `MTiempo`, an EnumcMDTiempo value; `RExclusiva` an
// EnumcMDResonsabilidad value). Table "MDTpActividad".
class MDTpActividad : public NamedCatalogue
{
    Q_OBJECT
    Q_PROPERTY(bool AplOrganizaciones READ AplOrganizaciones WRITE setAplOrganizaciones)
    Q_PROPERTY(bool AplPersonas READ AplPersonas WRITE setAplPersonas)
    Q_PROPERTY(bool AplProyectos READ AplProyectos WRITE setAplProyectos)
    Q_PROPERTY(bool Excluyente READ Excluyente WRITE setExcluyente)
    Q_PROPERTY(qint32 MTiempo READ MTiempo WRITE setMTiempo)
    Q_PROPERTY(qint32 RExclusiva READ RExclusiva WRITE setRExclusiva)
    Q_PROPERTY(qint32 Tiempo READ Tiempo WRITE setTiempo)
public:
    Q_INVOKABLE explicit MDTpActividad(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    bool AplOrganizaciones() { return boolField(QStringLiteral("AplOrganizaciones")); }
    void setAplOrganizaciones(bool v) { setFieldbyName(QStringLiteral("AplOrganizaciones"), v); }
    bool AplPersonas() { return boolField(QStringLiteral("AplPersonas")); }
    void setAplPersonas(bool v) { setFieldbyName(QStringLiteral("AplPersonas"), v); }
    bool AplProyectos() { return boolField(QStringLiteral("AplProyectos")); }
    void setAplProyectos(bool v) { setFieldbyName(QStringLiteral("AplProyectos"), v); }
    bool Excluyente() { return boolField(QStringLiteral("Excluyente")); }
    void setExcluyente(bool v) { setFieldbyName(QStringLiteral("Excluyente"), v); }
    qint32 MTiempo() { return static_cast<qint32>(longField(QStringLiteral("MTiempo"))); }
    void setMTiempo(qint32 v) { setFieldbyName(QStringLiteral("MTiempo"), v); }
    qint32 RExclusiva() { return static_cast<qint32>(longField(QStringLiteral("RExclusiva"))); }
    void setRExclusiva(qint32 v) { setFieldbyName(QStringLiteral("RExclusiva"), v); }
    qint32 Tiempo() { return static_cast<qint32>(longField(QStringLiteral("Tiempo"))); }
    void setTiempo(qint32 v) { setFieldbyName(QStringLiteral("Tiempo"), v); }

};

// A status type, with its initial and final status. Table "MDTpStatus".
class MDTpStatus : public NamedCatalogue
{
    Q_OBJECT
    Q_PROPERTY(bool Diagramados READ Diagramados WRITE setDiagramados)
    Q_PROPERTY(QString Notas READ Notas WRITE setNotas)
    Q_PROPERTY(clientbase::MDStatus* StFinal READ StFinal WRITE setStFinal)
    Q_PROPERTY(clientbase::MDStatus* StInicial READ StInicial WRITE setStInicial)
public:
    Q_INVOKABLE explicit MDTpStatus(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    bool Diagramados() { return boolField(QStringLiteral("Diagramados")); }
    void setDiagramados(bool v) { setFieldbyName(QStringLiteral("Diagramados"), v); }
    QString Notas() { return textField(QStringLiteral("Notas")); }
    void setNotas(const QString& v) { setFieldbyName(QStringLiteral("Notas"), v); }
    MDStatus* StFinal() { return entityField<MDStatus>(QStringLiteral("StFinal")); }
    void setStFinal(MDStatus* v) { setObjectField(QStringLiteral("StFinal"), v); }
    MDStatus* StInicial() { return entityField<MDStatus>(QStringLiteral("StInicial")); }
    void setStInicial(MDStatus* v) { setObjectField(QStringLiteral("StInicial"), v); }

};

// A transition from one status (`IStatus`) to the next (`ISigStatus`); no
// finder of its own. Table "MDTrStatus".
class MDTrStatus : public CatalogueEntity
{
    Q_OBJECT
    Q_PROPERTY(QString Etiqueta READ Etiqueta WRITE setEtiqueta)
    Q_PROPERTY(clientbase::MDStatus* ISigStatus READ ISigStatus WRITE setISigStatus)
    Q_PROPERTY(clientbase::MDStatus* IStatus READ IStatus WRITE setIStatus)
    Q_PROPERTY(QString SegItem READ SegItem WRITE setSegItem)
public:
    Q_INVOKABLE explicit MDTrStatus(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Etiqueta() { return textField(QStringLiteral("Etiqueta")); }
    void setEtiqueta(const QString& v) { setFieldbyName(QStringLiteral("Etiqueta"), v); }
    MDStatus* ISigStatus() { return entityField<MDStatus>(QStringLiteral("ISigStatus")); }
    void setISigStatus(MDStatus* v) { setObjectField(QStringLiteral("ISigStatus"), v); }
    MDStatus* IStatus() { return entityField<MDStatus>(QStringLiteral("IStatus")); }
    void setIStatus(MDStatus* v) { setObjectField(QStringLiteral("IStatus"), v); }
    QString SegItem() { return textField(QStringLiteral("SegItem")); }
    void setSegItem(const QString& v) { setFieldbyName(QStringLiteral("SegItem"), v); }
};

// A validation rule: its kind (`IClase`, an EnumcClsValidaciones value), a
// column and its code text. Table "MDValidacion".
class MDValidacion : public NamedCatalogue
{
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString Columna READ Columna WRITE setColumna)
    Q_PROPERTY(int IClase READ IClase WRITE setIClase)
    Q_PROPERTY(QString Titulo READ Titulo WRITE setTitulo)
public:
    Q_INVOKABLE explicit MDValidacion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    QString Codigo() { return textField(QStringLiteral("Codigo")); }
    void setCodigo(const QString& v) { setFieldbyName(QStringLiteral("Codigo"), v); }
    QString Columna() { return textField(QStringLiteral("Columna")); }
    void setColumna(const QString& v) { setFieldbyName(QStringLiteral("Columna"), v); }
    int IClase() { return static_cast<int>(longField(QStringLiteral("IClase"))); }
    void setIClase(int v) { setFieldbyName(QStringLiteral("IClase"), v); }
    QString Titulo() { return textField(QStringLiteral("Titulo")); }
    void setTitulo(const QString& v) { setFieldbyName(QStringLiteral("Titulo"), v); }

};

// Registers the catalogue classes by their names ("Clientbase.MDRol", ...).
void registerMetadataClasses(core::ObjectFactory& factory);

} // namespace clientbase
