-- A restaurant's database of the first release (version 1) after a day of
-- sales: what a set-up of that release installed (the rights, the
-- administrator "admin" and the sample restaurant: its catalogue, taxes,
-- floor plan, waiters, register, cashier and series, each password
-- "admin"), then a cashier's day at the till on 14 March 2025: the float,
-- counter sales paid in cash, by card and on credit, one cancelled, a
-- withdrawal, a table charged in cash and the cut that closes the day.
--
-- Rows only, for both engines: loaded after version1.sqlite.sql or
-- version1.mariadb.sql and the version row (testing_support::createVersionOne),
-- table by table in the order those files make them. The rows are a day of
-- the cashier program's system test (DaySystemTest) in the columns the
-- first release's tables have; the workstation's own rows (its trusted
-- script folder and signatures) are left out. Each statement ends with a
-- semicolon and a blank line.

-- GlobalVar
INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'QJCA013', '1');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'QJCA026', '1');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'CAT_ProductosQBNames', 'Productos;ProductosPorGrupo');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (5, '2025-03-14 14:32:20', '3A758576BFA9405F9857A4EDBDB24377', '2025-03-14 14:32:20', 0, 'gvar_CategoriaCashdrop', '1');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (6, '2025-03-14 14:32:20', 'F8ACA3B081224D0A9DD6B46B8A29C247', '2025-03-14 14:32:20', 0, 'gvar_DivisaCashdrop', '1');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (7, '2025-03-14 14:32:20', 'BADA2438126A4129B1B3A62B1367084E', '2025-03-14 14:32:20', 0, 'gvar_HabilitarCashdrop', '0');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (8, '2025-03-14 14:32:20', '2B0E0F8CBC964018BE3E0C711E1106AE', '2025-03-14 14:32:20', 0, 'QJCA003', '$ #,##0.00');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (9, '2025-03-14 14:32:20', '4DF337DE96CE49B590ADC009B8513FF0', '2025-03-14 14:32:20', 0, 'NombreNegocio', 'Tolvena Velmor');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (10, '2025-03-14 14:32:20', '0F51BD523D744DDB8B83CA48D3E795F8', '2025-03-14 14:32:20', 0, 'DomicilioNegocio', 'Av. Juárez 120, Centro, Guadalajara, Jal.');

INSERT INTO GlobalVar (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, VarName, VarValue) VALUES (11, '2025-03-14 14:32:20', 'B17D0DBBB3CB409D9AE1ECF874DE5269', '2025-03-14 14:32:20', 0, 'RFCNegocio', 'XAXX010101000');

-- TUser
INSERT INTO TUser (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Usuario, Nombre, ClaveHash, Habilitado) VALUES (1, '2025-03-14 14:32:20', 'A07181E96455445A8799C1A8E6A21318', '2025-03-14 14:32:20', 0, 'admin', 'Administrador', '$argon2id$v=19$m=65536,t=2,p=1$ww8R87d9IKKGE/+THLf95g$jwlgp3maTQ/dEXhvM5NoWbI3u+Gx/zWpxSxHCuLYjPE', 1);

-- UserGroup
INSERT INTO UserGroup (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Nombre, Descripcion, Administradores) VALUES (1, '2025-03-14 14:32:20', '4A477EA8256B41AC9BF6C0853311D7A1', '2025-03-14 14:32:20', 0, 'Administradores', 'Acceso a todas las funciones del sistema', 1);

-- UserGroup_TUser_
INSERT INTO UserGroup_TUser_ (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IGrupo, IUsuario) VALUES (1, '2025-03-14 14:32:20', '97AC314953074E1C8F7A3BB1FF4C4001', '2025-03-14 14:32:20', 0, 1, 1);

-- UserRight
INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (1, '2025-03-14 14:32:20', '80CDE8D44F7845D6A713CA48FC9ADC86', '2025-03-14 14:32:20', 0, 'CD-10-00-000', 'Abrir el cuadro de montos de la recolección parcial');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (2, '2025-03-14 14:32:20', '61A5DDAA3C4E4BC8AA80653FE9C40063', '2025-03-14 14:32:20', 0, 'CD-20-00-000', 'Evadir la recolección parcial en la pantalla de bloqueo');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (3, '2025-03-14 14:32:20', 'FB1B2C2B81FC4A56B1C37497BD07ABF5', '2025-03-14 14:32:20', 0, 'QJ1-10-10-001', 'Consultar el catálogo de meseros');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (4, '2025-03-14 14:32:20', 'F601E5EFC92C48C6B666516D5D7DEC43', '2025-03-14 14:32:20', 0, 'QJ1-10-10-002', 'Agregar un mesero');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (5, '2025-03-14 14:32:20', '40D39C2F0FEE4A789A721B2645988ED4', '2025-03-14 14:32:20', 0, 'QJ1-10-10-003', 'Modificar un mesero');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (6, '2025-03-14 14:32:20', '4FA0479AB7EE4F748CF6A55C1E17AE05', '2025-03-14 14:32:20', 0, 'QJ1-10-10-004', 'Eliminar un mesero');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (7, '2025-03-14 14:32:20', '78CD17657436452CA8D99A0ABCCCE231', '2025-03-14 14:32:20', 0, 'QJ1-10-10-005', 'Configurar el acceso de un mesero (contraseña e identificación)');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (8, '2025-03-14 14:32:20', '06191EB60E614EFDB2CCB2A6DD93ADBD', '2025-03-14 14:32:20', 0, 'QJ1-10-241-002', 'Agregar una materia prima');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (9, '2025-03-14 14:32:20', '32DB96E970EC4A77839F1DB1425CBCC3', '2025-03-14 14:32:20', 0, 'QJ1-10-241-003', 'Modificar una materia prima');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (10, '2025-03-14 14:32:20', '2C02193746A74A5186E8731515E150C5', '2025-03-14 14:32:20', 0, 'QJ1-10-241-004', 'Eliminar una materia prima');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (11, '2025-03-14 14:32:20', '3D0379474D704BFBB1B21FCD4694EA83', '2025-03-14 14:32:20', 0, 'QJ1-10-242-002', 'Agregar una receta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (12, '2025-03-14 14:32:20', '7E053B7D9F3546FEA176544E0CD579B9', '2025-03-14 14:32:20', 0, 'QJ1-10-242-003', 'Modificar una receta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (13, '2025-03-14 14:32:20', '4B6F168A076F4EAC996CD75FD7815F4E', '2025-03-14 14:32:20', 0, 'QJ1-10-242-004', 'Eliminar una receta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (14, '2025-03-14 14:32:20', '191FC58526AB4AE2A11BEB3FD4300D37', '2025-03-14 14:32:20', 0, 'QJ1-20-10-003', 'Cambiar el precio de una línea de la orden');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (15, '2025-03-14 14:32:20', 'A6FC875CC26F4BCA9CB5713E98B3BE89', '2025-03-14 14:32:20', 0, 'QJ1-20-10-004', 'Aplicar descuentos a una línea de la orden');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (16, '2025-03-14 14:32:20', '342AFB1D4FFE4655B6BDB82722233714', '2025-03-14 14:32:20', 0, 'QJ1-20-10-006', 'Configurar la estación de trabajo');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (17, '2025-03-14 14:32:20', '72B31D9518AE40029FB3411A1616519E', '2025-03-14 14:32:20', 0, 'QJ1-20-10-007', 'Ingreso a caja');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (18, '2025-03-14 14:32:20', '788F16DC8EAB4A6B86AC84B668788B78', '2025-03-14 14:32:20', 0, 'QJ1-20-10-008', 'Abono de cliente');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (19, '2025-03-14 14:32:20', '391099E7E4EF44B6A599BED052ED70C5', '2025-03-14 14:32:20', 0, 'QJ1-20-10-009', 'Pago a proveedor');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (20, '2025-03-14 14:32:20', '133F924A2AA84E2EBC655465DE3BD1A0', '2025-03-14 14:32:20', 0, 'QJ1-20-10-010', 'Egreso de caja');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (21, '2025-03-14 14:32:20', '27C73EF308754F3DB7A7435CCAA136D8', '2025-03-14 14:32:20', 0, 'QJ1-20-10-011', 'Imprimir o reimprimir el arqueo de caja');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (22, '2025-03-14 14:32:20', 'AC842BD61F1F4249ADBD069D0DF2416F', '2025-03-14 14:32:20', 0, 'QJ1-20-10-012', 'Realizar el corte de caja');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (23, '2025-03-14 14:32:20', 'F1196E097EDF4F78BA6B9972E235EB1A', '2025-03-14 14:32:20', 0, 'QJ1-20-10-013', 'Abrir el cajón de dinero');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (24, '2025-03-14 14:32:20', 'C7BD1BBD304546218680D3954DABF517', '2025-03-14 14:32:20', 0, 'QJ1-20-10-015', 'Cancelar tickets procesados');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (25, '2025-03-14 14:32:20', '2EB90AAD944547DDB51B9BF64C8F0417', '2025-03-14 14:32:20', 0, 'QJ1-20-11-001', 'Servicio a mesas');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (26, '2025-03-14 14:32:20', 'E6D15496E1B941E38538B6897232808B', '2025-03-14 14:32:20', 0, 'QJ1-20-11-002', 'Abrir una cuenta nueva');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (27, '2025-03-14 14:32:20', '53317481B46C42B5A20116DB69334392', '2025-03-14 14:32:20', 0, 'QJ1-20-11-003', 'Cambiar los datos de una cuenta abierta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (28, '2025-03-14 14:32:20', 'E964560B23854F6FBE52D172F63E88F9', '2025-03-14 14:32:20', 0, 'QJ1-20-11-004', 'Juntar cuentas');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (29, '2025-03-14 14:32:20', '1ECC9A8980EC4CCC8A8C9A04D744C3FA', '2025-03-14 14:32:20', 0, 'QJ1-20-11-005', 'Dividir una cuenta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (30, '2025-03-14 14:32:20', 'C60D02A21D364398B55442F24F4D7AC8', '2025-03-14 14:32:20', 0, 'QJ1-20-11-006', 'Abrir una mesa que no está en el plano');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (31, '2025-03-14 14:32:20', '8E89B89018434988BBC04B2C625997EA', '2025-03-14 14:32:20', 0, 'QJ1-20-11-007', 'Imprimir la cuenta y cerrarla');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (32, '2025-03-14 14:32:20', 'E42FC1F34EFA43E9A0523BA83D5D4B1B', '2025-03-14 14:32:20', 0, 'QJ1-20-11-008', 'Reabrir una cuenta cerrada');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (33, '2025-03-14 14:32:20', 'CB24E6BBA4FB48ED845E294779663342', '2025-03-14 14:32:20', 0, 'QJ1-20-11-009', 'Cancelar una cuenta completa');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (34, '2025-03-14 14:32:20', '3B8F67B0B8CB4B7ABFFD862EA7207C5E', '2025-03-14 14:32:20', 0, 'QJ1-20-11-010', 'Modificar o cancelar las órdenes de una cuenta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (35, '2025-03-14 14:32:20', '34A4150CF6C44EF18852931824668AFA', '2025-03-14 14:32:20', 0, 'QJ1-20-11-011', 'Cortesías en líneas y descuento global');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (36, '2025-03-14 14:32:20', '75CB879E42874BE2AB217C0D912ED328', '2025-03-14 14:32:20', 0, 'QJ1-20-11-012', 'Registrar la propina');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (37, '2025-03-14 14:32:20', '399768831AA943E5B8E173CCA77877B8', '2025-03-14 14:32:20', 0, 'QJ1-20-12-001', 'Servicio en mostrador');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (38, '2025-03-14 14:32:20', '09C9270566EB4F4ABA73FEFE996475F3', '2025-03-14 14:32:20', 0, 'QJ1-20-13-001', 'Servicio a domicilio');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (39, '2025-03-14 14:32:20', 'E667973AD69641F2BCF18C2CB3B21D74', '2025-03-14 14:32:20', 0, 'QJ1-20-13-002', 'Cobrar entregas a domicilio aún en preparación');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (40, '2025-03-14 14:32:20', 'AD652736020F439FB5B592849D27E04D', '2025-03-14 14:32:20', 0, 'QJ1-20-13-003', 'Cancelar una venta a domicilio en preparación');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (41, '2025-03-14 14:32:20', '4FAEC6378AF748C09E1A312F7DE8F69B', '2025-03-14 14:32:20', 0, 'QJ1-20-13-004', 'Cancelar una venta a domicilio ya enviada');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (42, '2025-03-14 14:32:20', '6E2210D4E5D64747A84736A9D7B133A9', '2025-03-14 14:32:20', 0, 'QJ1-20-13-005', 'Cancelar o modificar órdenes de una venta a domicilio');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (43, '2025-03-14 14:32:20', '9A87CC4D4E04494CBAF428C71960BC10', '2025-03-14 14:32:20', 0, 'QJ1-20-30-601', 'Cobrar una venta');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (44, '2025-03-14 14:32:20', '09D5BCBF378849B79473F796278596EC', '2025-03-14 14:32:20', 0, 'QJ1-20-30-602', 'Cobrar a crédito');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (45, '2025-03-14 14:32:20', 'B07BBA9EF71248BF85D5A401B2679624', '2025-03-14 14:32:20', 0, 'QJ1-20-30-602A', 'Exceder el límite de crédito del cliente');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (46, '2025-03-14 14:32:20', '4D5C1A177018432C9A61568636CC55F4', '2025-03-14 14:32:20', 0, 'QJ1-20-30-606', 'Cobrar una cuenta completa como cortesía');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (47, '2025-03-14 14:32:20', '1CB064E69565459D8FBD88B4C39B9231', '2025-03-14 14:32:20', 0, 'QJ1-80-07-001', 'Estructura de productos por tipo');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (48, '2025-03-14 14:32:20', '998F592E15874A5BABDE034CE12AA0FF', '2025-03-14 14:32:20', 0, 'QJ1-80-07-004', 'Estructura de productos por grupo');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (49, '2025-03-14 14:32:20', '487AD314AB0B4007A471853ACB51B778', '2025-03-14 14:32:20', 0, 'QJ1-80-11-001', 'Producir las órdenes de producción pendientes');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (50, '2025-03-14 14:32:20', 'DAF73FEC2E0D468EB7FC862992DA67B1', '2025-03-14 14:32:20', 0, 'QJ1-80-11-002', 'Configurar el envío de comandas');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (51, '2025-03-14 14:32:20', 'A3D69093953341E5927ABB1130724CA2', '2025-03-14 14:32:20', 0, 'QJ1-90-21-000', 'Guardar el plano de mesas');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (52, '2025-03-14 14:32:20', '6195502561864603880F2D773DD4D98C', '2025-03-14 14:32:20', 0, 'QJ1-90-24-001', 'Agregar una zona');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (53, '2025-03-14 14:32:20', '0FF0FCFD9D7544B7A628D54DECC0303D', '2025-03-14 14:32:20', 0, 'QJ1-90-24-002', 'Modificar una zona');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (54, '2025-03-14 14:32:20', '8B75E054B06645CB8E27BF8E7CF1891D', '2025-03-14 14:32:20', 0, 'QJ1-90-24-003', 'Eliminar una zona');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (55, '2025-03-14 14:32:20', 'E2E641982C8B45FA8AFE88A0AEC75693', '2025-03-14 14:32:20', 0, 'QJ1-90-25-001', 'Agregar una mesa');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (56, '2025-03-14 14:32:20', '31B02F82B38146EFBA4EB0E5AFAFE79F', '2025-03-14 14:32:20', 0, 'QJ1-90-25-002', 'Modificar una mesa');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (57, '2025-03-14 14:32:20', '96EBC38236E546E7BDB1EC38D8B18AB5', '2025-03-14 14:32:20', 0, 'QJ1-90-25-003', 'Eliminar una mesa');

INSERT INTO UserRight (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (58, '2025-03-14 14:32:20', '36AEF39B57114BCCBBB33302DD6EA6B0', '2025-03-14 14:32:20', 0, 'QJ1-90-25-004', 'Generar una serie de mesas');

-- Pais
INSERT INTO Pais (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, CodigoTel, Nombre) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MEX', '52', 'México');

-- EdoProv
INSERT INTO EdoProv (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, IPais, Nombre) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'JAL', 101, 'Jalisco');

-- Ciudad
INSERT INTO Ciudad (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, CodigoTel, Estado, Nombre) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'GDL', '33', 101, 'Guadalajara');

-- Divisa
INSERT INTO Divisa (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, TCambio) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'PMX', 'Peso mexicano', 1);

-- Almacen
INSERT INTO Almacen (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'GRAL', 'Almacén general');

-- cfgImpuesto
INSERT INTO cfgImpuesto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre, I1Venta, I2Venta, I3Venta, I4Venta) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'IVA', '16%|11%', '0%', '0%', '0%');

INSERT INTO cfgImpuesto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre, I1Venta, I2Venta, I3Venta, I4Venta) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Exento', '0%|0%', '0%', '0%', '0%');

INSERT INTO cfgImpuesto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre, I1Venta, I2Venta, I3Venta, I4Venta) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Materia prima', '0%|0%', '0%', '0%', '0%');

-- Linea
INSERT INTO Linea (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Visible, Clase) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP', 'Materias primas', 0, 1);

INSERT INTO Linea (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Visible, Clase, uf_indicaciones) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'COC', 'Cocina', 1, 2, 'Sin cebollaSin cilantroBien dorado');

INSERT INTO Linea (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Visible, Clase, uf_indicaciones) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'BAR', 'Barra', 1, 4, 'Sin hieloMuy fría');

INSERT INTO Linea (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Visible, Clase) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'EXT', 'Extras', 1, 2);

-- GrupoProductos
INSERT INTO GrupoProductos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Menú');

INSERT INTO GrupoProductos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Guarniciones');

INSERT INTO GrupoProductos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Nombre) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Extras');

-- Producto
INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-TORT', 'Tortilla de maíz', 1, 2, 1, 1, 3, 'pza', 'pza', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-RES', 'Carne de res', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-POLLO', 'Pechuga de pollo', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-QUESO', 'Queso fresco', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (5, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-CEBOLLA', 'Cebolla', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (6, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-CILANTRO', 'Cilantro', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (7, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-ARROZ', 'Arroz', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (8, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-FRIJOL', 'Frijol', 1, 2, 1, 1, 3, 'kg', 'kg', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (9, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-SALSAV', 'Salsa verde', 1, 2, 1, 1, 3, 'lt', 'lt', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (10, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'MP-SALSAR', 'Salsa roja', 1, 2, 1, 1, 3, 'lt', 'lt', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (11, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'TACO-RES', 'Tacos de res', 2, 2, 2, 1, 1, 'orden', 'orden', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 85, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (12, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'ENCH-POLLO', 'Enchiladas de pollo', 2, 2, 2, 1, 1, 'orden', 'orden', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 95, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (13, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'QUESADILLA', 'Quesadilla', 2, 2, 2, 1, 1, 'pza', 'pza', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (14, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'PLATO-COMB', 'Plato combinado', 2, 2, 2, 1, 1, 'plato', 'plato', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (15, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'GUAR-ARROZ', 'Guarnición de arroz', 2, 2, 2, 1, 1, 'porción', 'porción', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (16, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'GUAR-FRIJOL', 'Guarnición de frijol', 2, 2, 2, 1, 1, 'porción', 'porción', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (17, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'EXT-QUESO', 'Extra de queso', 2, 2, 4, 1, 1, 'porción', 'porción', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 15, 0, 0, 0, 0, 1, 15, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (18, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'EXT-SALSA', 'Extra de salsa verde', 2, 2, 4, 1, 1, 'porción', 'porción', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 10, 0, 0, 0, 0, 1, 10, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (19, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'REFRESCO', 'Refresco de cola', 4, 2, 3, 1, 1, 'pza', 'pza', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (20, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'AGUA', 'Agua embotellada', 4, 2, 3, 1, 1, 'pza', 'pza', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Producto (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, Impuestos, Unidad, UnidadB, FactorB, FactorC, FactorD, FactorE, CostoUltimo, CostoPromedio, CDirecto, CIndirecto, CManoObra, CMaquinaria, MetodoValuacion, Existencia, Visible, TipoComision, FormaComision, PPuntos, Precio1, Precio2, Precio3, Precio4, Precio5, Adicional, PrecioAdicional1, PrecioAdicional2, PrecioAdicional3, PrecioAdicional4, PrecioAdicional5, uf_inhabilitado, uf_solicitarcantidad, TieneImagenes) VALUES (21, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'CERVEZA', 'Cerveza', 4, 2, 3, 1, 1, 'pza', 'pza', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- GrupoProductos_Producto_
INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 11);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 12);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 13);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 14);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (5, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 19);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (6, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 20);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (7, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 21);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (8, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 15);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (9, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 16);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (10, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 3, 17);

INSERT INTO GrupoProductos_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IGrupos, IProductos) VALUES (11, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 3, 18);

-- IEnsamble
INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 11, 1, 3, 5, 4, 2, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 11, 2, 0.15, 0.25, 0.2, 0.1, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 11, 5, 0.02, 0.04, 0.03, 0.01, 1);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 11, 6, 0.01, 0.02, 0.015, 0.005, 1);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible, Reemplazo) VALUES (5, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 11, 10, 0.03, 0.07, 0.05, 0.02, 1, 9);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (6, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 12, 1, 4, 6, 5, 3, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (7, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 12, 3, 0.15, 0.25, 0.2, 0.1, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible, Reemplazo) VALUES (8, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 12, 9, 0.1, 0.2, 0.15, 0.05, 0, 10);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (9, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 12, 4, 0.03, 0.07, 0.05, 0.02, 1);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (10, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 13, 1, 1, 1, 1, 1, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (11, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 13, 4, 0.06, 0.1, 0.08, 0.04, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (12, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 14, 2, 0.2, 0.3, 0.25, 0.15, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (13, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 14, 1, 3, 5, 4, 2, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (14, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 15, 7, 0.1, 0.16, 0.13, 0.07, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (15, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 16, 8, 0.1, 0.16, 0.13, 0.07, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (16, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 17, 4, 0.05, 0.09, 0.07, 0.03, 0);

INSERT INTO IEnsamble (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_Elementos, Elemento, Cantidad, CantDemasiado, CantMucho, CantPoco, Omitible) VALUES (17, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 18, 9, 0.05, 0.09, 0.07, 0.03, 0);

-- IVariable
INSERT INTO IVariable (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IVariables, Descripcion, Grupo, Factor, Minimo, Maximo, PAdicional, CDirectoProm, CManoObraProm, CIndirectoProm, CMaquinariaProm) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 14, 'Guarnición', 2, 1, 1, 2, 0, 0, 0, 0, 0);

INSERT INTO IVariable (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IVariables, Descripcion, Grupo, Factor, Minimo, Maximo, PAdicional, CDirectoProm, CManoObraProm, CIndirectoProm, CMaquinariaProm) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 14, 'Extra', 3, 1, 0, 1, 1, 0, 0, 0, 0);

-- Existencias
INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 1, 490);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 1, 19.55);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 3, 1, 15);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 4, 1, 7.94);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (5, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 5, 1, 4.94);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (6, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 6, 1, 1.47);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (7, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 7, 1, 10);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (8, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 8, 1, 10);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (9, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 9, 1, 6);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (10, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 10, 1, 5.91);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (11, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 19, 1, 46);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (12, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 20, 1, 48);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (13, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 21, 1, 71);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (14, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 11, 1, 4);

INSERT INTO Existencias (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (15, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 13, 1, 1);

-- CProduccion
INSERT INTO CProduccion (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, AlmacenMP, AlmacenPT) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'COC', 'Cocina', 1, 1);

INSERT INTO CProduccion (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, AlmacenMP, AlmacenPT) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'BAR', 'Barra', 1, 1);

-- CProduccion_Producto_
INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 11);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 12);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 13);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (4, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 14);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (5, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 15);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (6, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 16);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (7, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 17);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (8, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 18);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (9, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 19);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (10, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 20);

INSERT INTO CProduccion_Producto_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ICentrosProduccion, IProductos) VALUES (11, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 2, 21);

-- CConsumo
INSERT INTO CConsumo (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion, IAlmacen, Precio, uf_inhabilitado, uf_grupoprod) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Restaurante', 1, 1, 0, 1);

-- CConsumo_CProduccion_
INSERT INTO CConsumo_CProduccion_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IConsumo, ICProduccion) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 1);

INSERT INTO CConsumo_CProduccion_ (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IConsumo, ICProduccion) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 1, 2);

-- Domicilio
INSERT INTO Domicilio (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Direccion, Colonia, CodPos, Telefonos, ICiudad) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Av. Juárez 120', 'Centro', '44100', '33 3614 1020', 101);

INSERT INTO Domicilio (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Direccion, Colonia, CodPos, Telefonos, Notas, ICiudad) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Calle Morelos 45', 'Americana', '44160', '33 3825 4410', 'Casa blanca con portón verde', 101);

-- TipoCliente
INSERT INTO TipoCliente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'GEN', 'General');

-- Cliente
INSERT INTO Cliente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, IDivisa, Tipo, Descuento, Precio, LimiteCredito, Estatus, Clasificacion) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'PUBGEN', 'Público en general', 1, 1, 0, 1, 0, 1, 0);

INSERT INTO Cliente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, Telefonos, Domicilio1, IDivisa, Tipo, Descuento, Precio, LimiteCredito, Estatus, Clasificacion) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'CRED01', 'Comercial del Centro', '33 3614 1020', 101, 1, 1, 0, 1, 5000, 1, 0);

INSERT INTO Cliente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, Telefonos, Domicilio1, IDivisa, Tipo, Descuento, Precio, LimiteCredito, Estatus, Clasificacion) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'DOM01', 'María Fernández', '33 3825 4410', 102, 1, 1, 0, 1, 0, 1, 0);

-- Agente
INSERT INTO Agente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, PComision, uf_Capitan) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'M01', 'Juan Pérez', 0, 1);

INSERT INTO Agente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, PComision, uf_Capitan) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'M02', 'Ana López', 0, 0);

INSERT INTO Agente (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, PComision, uf_Capitan) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'M03', 'Luis García', 0, 0);

-- Repartidor
INSERT INTO Repartidor (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'R01', 'Pedro Ramírez');

INSERT INTO Repartidor (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'R02', 'Sofía Torres');

-- TarjetaCredito
INSERT INTO TarjetaCredito (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Tarjeta de crédito');

INSERT INTO TarjetaCredito (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Tarjeta de débito');

-- VentaPredeterminada
INSERT INTO VentaPredeterminada (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion, ICliente) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Mostrador', 1);

-- Categoria
INSERT INTO Categoria (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Tipo) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'VTA', 'Cobro de ventas', 1);

INSERT INTO Categoria (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Tipo) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'DEV', 'Devoluciones', 2);

INSERT INTO Categoria (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Descripcion, Tipo) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'PROD', 'Producción', 3);

-- Caja
INSERT INTO Caja (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion, CentroConsumo) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Caja principal', 1);

-- Cajero
INSERT INTO Cajero (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, ClaveHash) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'C01', 'Cajero de prueba', '$argon2id$v=19$m=65536,t=2,p=1$8UC3yuyXjXGIcPCxVl6S6g$KoDOQzfdEMpGBMlW8gvVg7r+IVpo2tRjXRncBBCMCAY');

INSERT INTO Cajero (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Codigo, Nombre, ClaveHash) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'C10', 'Laura Méndez', '$argon2id$v=19$m=65536,t=2,p=1$8UC3yuyXjXGIcPCxVl6S6g$KoDOQzfdEMpGBMlW8gvVg7r+IVpo2tRjXRncBBCMCAY');

-- Corte
INSERT INTO Corte (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FApertura, FCierre, Cerrado, ICajero, ICaja) VALUES (1, '2025-03-14 14:32:20', '3569B8BCEA2340BF8E4C95D454162852', '2025-03-14 14:32:20', 0, '2025-03-14 14:32:20', '2025-03-14 14:32:21', 1, 1, 1);

-- MovCaja
INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado) VALUES (1, '2025-03-14 14:32:20', '0CCDE5A72E9942ABA604DF86D1E6821F', '2025-03-14 14:32:20', 0, 0, '2025-03-14 00:00:00', '2025-03-14 14:32:20', '', 'Ingreso a caja', 1, 1, 1, 500, 0, 0, 0, 0, 1, 0);

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_User, Sys_LastUser, Sys_Exported, Sys_DTExported, Sys_Info, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICategoria, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado, Marca) VALUES (2, '2025-03-14 14:32:21', '8E7C44B2B48E40B887C48D0C36F5E962', '2025-03-14 14:32:21', '', '', 0, '2025-03-14 14:32:21', '', 6, '2025-03-14 14:32:20', '2025-03-14 14:32:21', '261227-231120-VS41NN', ' Cobro de venta con referencia T-1', 1, 1, 1, 1, 133.4, 0, 0, 0, 0, 1, 0, '');

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICategoria, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado) VALUES (3, '2025-03-14 14:32:21', '7ABE9C92A00A4E769082ED707B96204C', '2025-03-14 14:32:21', 0, 6, '2025-03-14 00:00:00', '2025-03-14 14:32:21', 'T-2', 'Cobro de documento T-2', 1, 1, 1, 1, 0, 52.2, 0, 0, 0, 1, 0);

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_User, Sys_LastUser, Sys_Exported, Sys_DTExported, Sys_Info, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICategoria, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado, Marca) VALUES (4, '2025-03-14 14:32:21', 'E0B80445096E4F5CA34484CA60ED633D', '2025-03-14 14:32:21', '', '', 0, '2025-03-14 14:32:21', '', 6, '2025-03-14 14:32:21', '2025-03-14 14:32:21', '261227-231121-TVPN8Y', ' Cobro de venta con referencia T-4', 1, 1, 1, 1, 98.6, 0, 0, 0, 0, 1, 0, '');

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado) VALUES (5, '2025-03-14 14:32:21', 'C1110CB7AA104AB0BD4E8A4CEF9883A6', '2025-03-14 14:32:21', 0, 0, '2025-03-14 00:00:00', '2025-03-14 14:32:21', 'T-4', 'Devolución de mercancía del documento:T-4', 1, 1, 1, 98.6, 0, 0, 0, 0, 0, 0);

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado) VALUES (6, '2025-03-14 14:32:21', '3378C40BBB444D75BAD14551ED78C959', '2025-03-14 14:32:21', 0, 0, '2025-03-14 00:00:00', '2025-03-14 14:32:21', '', 'Egreso de caja', 1, 1, 1, 120.5, 0, 0, 0, 0, 0, 0);

INSERT INTO MovCaja (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_User, Sys_LastUser, Sys_Exported, Sys_DTExported, Sys_Info, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, TipoCambio, ICategoria, ICorte, Efectivo, Tarjetas, Vales, Cheques, Depositos, Ingreso, Cancelado, Marca) VALUES (7, '2025-03-14 14:32:21', '077C21798A1F4C51A87B270672B45E9E', '2025-03-14 14:32:21', '', '', 0, '2025-03-14 14:32:21', '', 6, '2025-03-14 14:32:21', '2025-03-14 14:32:21', '261227-231121-TVPN8Z', ' Cobro de venta con referencia T-5', 1, 1, 1, 1, 150.8, 0, 0, 0, 0, 1, 0, '');

-- DetalleOtrasFormas
INSERT INTO DetalleOtrasFormas (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_MovCaja_OtrasFormas, Fecha, IDivisa, Importe, Texto1, Texto2) VALUES (1, '2025-03-14 14:32:21', '3373EDA7B66744358D35AA21A727C3EA', '2025-03-14 14:32:21', 0, 3, '2025-03-14 14:32:21', 1, 52.2, 'Tarjeta', '1111');

-- BlockDocumentos
INSERT INTO BlockDocumentos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Serie, Descripcion, Documento, Activo, fiscal, FolioActual) VALUES (1, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'T', 'Tickets', 6, 1, 0, 5);

INSERT INTO BlockDocumentos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Serie, Descripcion, Documento, Activo, fiscal, FolioActual) VALUES (2, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'D', 'Devoluciones', 5, 1, 0, 0);

INSERT INTO BlockDocumentos (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Serie, Descripcion, Documento, Activo, fiscal, FolioActual) VALUES (3, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'F', 'Facturas', 4, 1, 1, 0);

-- FoliosDocumentos
INSERT INTO FoliosDocumentos (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Block, Folio) VALUES (1, '2025-03-14 14:32:20', '7E85F7C02FF84C43997360CE02D21C38', '2025-03-14 14:32:20', 0, 1, 1);

INSERT INTO FoliosDocumentos (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Block, Folio) VALUES (2, '2025-03-14 14:32:21', 'F05263A04BF547F588C87B6DA40F9C01', '2025-03-14 14:32:21', 0, 1, 2);

INSERT INTO FoliosDocumentos (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Block, Folio) VALUES (3, '2025-03-14 14:32:21', '88C4DB223A104CCB855008808B836380', '2025-03-14 14:32:21', 0, 1, 3);

INSERT INTO FoliosDocumentos (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Block, Folio) VALUES (4, '2025-03-14 14:32:21', '613CBD2D879E4E1ABCA87CFC66647816', '2025-03-14 14:32:21', 0, 1, 4);

INSERT INTO FoliosDocumentos (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Block, Folio) VALUES (5, '2025-03-14 14:32:21', '708A9846CCA441F9BE4A465A2348265C', '2025-03-14 14:32:21', 0, 1, 5);

-- Venta
INSERT INTO Venta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Sys_Info, Documento, Fecha, Referencia, IFolio, ICliente, ICConsumo, ICaja, ICorte, IMovCaja, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, TlvnNota, Notas, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) VALUES (1, '2025-03-14 14:32:20', 'EF0FA838C9F74F928EC1D6498688091F', '2025-03-14 14:32:20', 0, 'vm--tillfront-0', 6, '2025-03-14 14:32:20', 'T-1', 1, 1, 1, 1, 1, 2, 1, 1, '', 0, '', '', 115, 0, 0, 18.4, 0, 0, 0, 0, 3, 2, 1, 3, 1);

INSERT INTO Venta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Sys_Info, Documento, Fecha, Referencia, IFolio, ICliente, ICConsumo, ICaja, ICorte, IMovCaja, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, TlvnNota, Notas, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) VALUES (2, '2025-03-14 14:32:21', '69E0C26C5D504F58BD3AA4CBAA19C025', '2025-03-14 14:32:21', 0, 'vm--tillfront-0', 6, '2025-03-14 14:32:21', 'T-2', 2, 1, 1, 1, 1, 3, 1, 1, '', 0, '', '', 45, 0, 0, 7.2, 0, 0, 0, 0, 3, 2, 1, 3, 1);

INSERT INTO Venta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Sys_Info, Documento, Fecha, Referencia, IFolio, ICliente, ICConsumo, ICaja, ICorte, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, TlvnNota, Notas, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) VALUES (3, '2025-03-14 14:32:21', '49700FFED38648D99B5D59122D94982E', '2025-03-14 14:32:21', 0, 'vm--tillfront-0', 6, '2025-03-14 14:32:21', 'T-3', 3, 101, 1, 1, 1, 1, 1, '', 0, '', '', 30, 0, 0, 4.8, 0, 0, 0, 0, 3, 1, 1, 3, 2);

INSERT INTO Venta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Sys_Info, Documento, Fecha, Referencia, IFolio, ICliente, ICConsumo, ICaja, ICorte, IMovCaja, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, TlvnNota, Notas, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) VALUES (4, '2025-03-14 14:32:21', '381434006A6C4011B71BF71B05C55DA9', '2025-03-14 14:32:21', 0, 'vm--tillfront-0', 6, '2025-03-14 14:32:21', 'T-4', 4, 1, 1, 1, 1, 4, 1, 1, '', 0, '', '', 85, 0, 0, 13.6, 0, 0, 0, 0, 99, 0, 1, 0, 1);

INSERT INTO Venta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Sys_Info, Documento, Fecha, Referencia, IFolio, ICliente, IAgente, ICConsumo, ICaja, ICorte, IMovCaja, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, TlvnNota, Notas, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago) VALUES (5, '2025-03-14 14:32:21', '46C319B102FF4FAB8D44F2E6301BFB78', '2025-03-14 14:32:21', 0, 'vm--tillfront-0', 6, '2025-03-14 14:32:21', 'T-5', 5, 1, 2, 1, 1, 1, 7, 1, 1, 'S2', 2, '', '', 130, 0, 0, 20.8, 0, 0, 0, 0, 3, 2, 1, 3, 1);

-- DVenta
INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (1, '2025-03-14 14:32:20', '12CF0DAD32464B54AFFF2031F18D16E4', '2025-03-14 14:32:20', 0, 1, 11, 1, 85, 0, 0, 13.6, 0, 0, 0, '', 0, 1, 2, 'orden', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (2, '2025-03-14 14:32:20', '78A5279CE34144158B3150E7DB72F55D', '2025-03-14 14:32:20', 0, 1, 19, 1, 30, 0, 0, 4.8, 0, 0, 0, '', 0, 1, 2, 'pza', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (3, '2025-03-14 14:32:21', 'B429E69F1B324F998A33A1EEF5C00F10', '2025-03-14 14:32:21', 0, 2, 13, 1, 45, 0, 0, 7.2, 0, 0, 0, '', 0, 1, 2, 'pza', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (4, '2025-03-14 14:32:21', '16563EBFC94C40209EC52FF89A6A9E2D', '2025-03-14 14:32:21', 0, 3, 19, 1, 30, 0, 0, 4.8, 0, 0, 0, '', 0, 1, 2, 'pza', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (5, '2025-03-14 14:32:21', '7D08013F9A334E32A0D413DDEBC76E3C', '2025-03-14 14:32:21', 0, 4, 11, 1, 85, 0, 0, 13.6, 0, 0, 0, '', 0, 0, 0, 'orden', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (6, '2025-03-14 14:32:21', '962444302C1F4DD0A83B66087E8B31F1', '2025-03-14 14:32:21', 0, 5, 11, 1, 85, 0, 0, 13.6, 0, 0, 0, '', 0, 1, 2, 'orden', 1, 1);

INSERT INTO DVenta (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, XFacturar, Status, Unidad, Factor, IAlmacen) VALUES (7, '2025-03-14 14:32:21', 'E9AC2868B057460A8117AD43D9D7DB03', '2025-03-14 14:32:21', 0, 5, 21, 1, 45, 0, 0, 7.2, 0, 0, 0, '', 0, 1, 2, 'pza', 1, 1);

-- Orden
INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (1, '2025-03-14 14:32:20', 'EAE3FE13C0DC400DB80C18F989BE9E0A', '2025-03-14 14:32:20', 0, 1, 1, 1, 1, 1, '', 'A3C50E64CA4D48A69974D6615755E65A', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:20', '1899-12-30 23:11:20', '1899-12-30 23:11:20', 85, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (2, '2025-03-14 14:32:20', 'C42072E5F0BD4EF8ADCDB5F46C4990AA', '2025-03-14 14:32:20', 0, 1, 2, 1, 1, 1, '', '4840F5BB44E8485AA54C106D2ED23F37', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:20', '1899-12-30 23:11:20', '1899-12-30 23:11:20', 30, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (3, '2025-03-14 14:32:21', '9339994E3A7741CC99F5D936B5E6EE68', '2025-03-14 14:32:21', 0, 2, 1, 1, 1, 1, '', '8F276CFB451745DFAE7A4EE8272931D3', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:21', '1899-12-30 23:11:21', '1899-12-30 23:11:21', 45, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (4, '2025-03-14 14:32:21', '1FF32115669B4475B6BD1FF9BDEB47C3', '2025-03-14 14:32:21', 0, 3, 2, 1, 1, 1, '', '0DCAEDBD8D3A4DC9B6FA736BF25610A1', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:21', '1899-12-30 23:11:21', '1899-12-30 23:11:21', 30, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (5, '2025-03-14 14:32:21', '33DBF332F2A74058BD31E97B0F8716FF', '2025-03-14 14:32:21', 0, 4, 1, 1, 1, 1, '', 'C49B303F843249729B3CDA1E604EE027', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:21', '1899-12-30 23:11:21', '1899-12-30 23:11:21', 85, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (6, '2025-03-14 14:32:21', 'D24ADE524664420B8B13E6AE8A4CF895', '2025-03-14 14:32:21', 0, 5, 2, 1, 1, 1, 1, '', '5ECF44AE95B6466FA8454848CD6E69F1', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:21', '1899-12-30 23:11:21', '1899-12-30 23:11:21', 85, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Orden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (7, '2025-03-14 14:32:21', '77283C0E94F64FC98441A33FDD06E90C', '2025-03-14 14:32:21', 0, 5, 2, 2, 1, 1, 1, '', 'E4BE3B66BFFB439A8B63555AEA60419B', 3, '2025-03-14 00:00:00', '2025-03-14 00:00:00', '2025-03-14 00:00:00', '1899-12-30 23:11:21', '1899-12-30 23:11:21', '1899-12-30 23:11:21', 45, 0, 0, 0, 0, 0, 0, 0);

-- DOrden
INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (1, '2025-03-14 14:32:20', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', '2025-03-14 14:32:20', 0, 1, 11, 1, 85, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (2, '2025-03-14 14:32:20', 'EA0506018AFA4F88B30E76F50802379D', '2025-03-14 14:32:20', 0, 2, 19, 1, 30, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (3, '2025-03-14 14:32:21', '97062DEE2DFE4611B28FED41CDFC5A96', '2025-03-14 14:32:21', 0, 3, 13, 1, 45, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (4, '2025-03-14 14:32:21', '4CAF70EE5C434B8B8D41D6061B0E94B1', '2025-03-14 14:32:21', 0, 4, 19, 1, 30, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (5, '2025-03-14 14:32:21', '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '2025-03-14 14:32:21', 0, 5, 11, 1, 85, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (6, '2025-03-14 14:32:21', '5AA3D65CACE5451ABE9484BFA9A26003', '2025-03-14 14:32:21', 0, 6, 11, 1, 85, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO DOrden (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio, cDirecto, cIndirecto, cManoObra, cMaquinaria) VALUES (7, '2025-03-14 14:32:21', '1399F2B15D864CB38C0351E890CBA0F9', '2025-03-14 14:32:21', 0, 7, 21, 1, 45, 0, 0, '', 0, 1, 1, 0, 0, 0, 0);

-- Promocion
INSERT INTO Promocion (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, Descripcion, Activa) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Cubeta: por cada 4 cervezas, 1 de regalo', 1);

-- Cardex
INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha) VALUES (1, '2025-03-14 14:32:21', '52C87A42973647F0B5476D65E2E8772D', '2025-03-14 14:32:21', 0, 3, 'Salidas por proceso de producción del producto Tacos de res', '2025-03-14 00:00:00');

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha, IOrden) VALUES (2, '2025-03-14 14:32:21', '8249519847134A4595297F0C31FB35DD', '2025-03-14 14:32:21', 0, 3, 'Produccion de orden con referencia A3C50E64CA4D48A69974D6615755E65A', '2025-03-14 00:00:00', 1);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Descripcion, Fecha, IVenta) VALUES (3, '2025-03-14 14:32:21', '64EC650DA5A04AB38152FF5E1FE0BAD7', '2025-03-14 14:32:21', 0, 'Salida por venta', '2025-03-14 14:32:21', 1);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha) VALUES (4, '2025-03-14 14:32:21', 'F76DAE3C2DBD4D2090E29C8CBDA042B6', '2025-03-14 14:32:21', 0, 3, 'Salidas por proceso de producción del producto Quesadilla', '2025-03-14 00:00:00');

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha, IOrden) VALUES (5, '2025-03-14 14:32:21', '5B506C5C53964BE2ABEF61DFBBEB408F', '2025-03-14 14:32:21', 0, 3, 'Produccion de orden con referencia 8F276CFB451745DFAE7A4EE8272931D3', '2025-03-14 00:00:00', 3);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Descripcion, Fecha, IVenta) VALUES (6, '2025-03-14 14:32:21', '1521981EC9DE432EB07E15549614046F', '2025-03-14 14:32:21', 0, 'Salida por venta', '2025-03-14 14:32:21', 3);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha) VALUES (7, '2025-03-14 14:32:21', '62CCE63F6654469BB5B704C7C583DE94', '2025-03-14 14:32:21', 0, 3, 'Salidas por proceso de producción del producto Tacos de res', '2025-03-14 00:00:00');

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha, IOrden) VALUES (8, '2025-03-14 14:32:21', '77D9C1E6617848D384D661E83AA3599D', '2025-03-14 14:32:21', 0, 3, 'Produccion de orden con referencia C49B303F843249729B3CDA1E604EE027', '2025-03-14 00:00:00', 5);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha) VALUES (9, '2025-03-14 14:32:21', '20CD429714874100BBEEC47C533B4F3D', '2025-03-14 14:32:21', 0, 1, 'Aplicado por cancelación de ticket con referencia:T-4', '2025-03-14 14:32:21');

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha) VALUES (10, '2025-03-14 14:32:21', 'DAE99B7BF7974E38846FFD7660054C3B', '2025-03-14 14:32:21', 0, 3, 'Salidas por proceso de producción del producto Tacos de res', '2025-03-14 00:00:00');

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICategoria, Descripcion, Fecha, IOrden) VALUES (11, '2025-03-14 14:32:21', '9DF2425326D54D42B8ACB534FF485F2E', '2025-03-14 14:32:21', 0, 3, 'Produccion de orden con referencia 5ECF44AE95B6466FA8454848CD6E69F1', '2025-03-14 00:00:00', 6);

INSERT INTO Cardex (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, Descripcion, Fecha, IVenta) VALUES (12, '2025-03-14 14:32:21', '4A85E50F42A247FFB99D5FFD173E680C', '2025-03-14 14:32:21', 0, 'Salida por venta', '2025-03-14 14:32:21', 5);

-- DCardex
INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (1, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 1, 1, 1, 0, 3, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (2, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 1, 2, 1, 0, 0.15, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (3, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 1, 5, 1, 0, 0.02, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (4, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 1, 6, 1, 0, 0.01, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (5, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 1, 10, 1, 0, 0.03, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', 'FCC8CB4E5F93475F8CF0A4A5AD329BDC');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (6, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 2, 11, 1, 1, 0, 0, 0, 'FCC8CB4E5F93475F8CF0A4A5AD329BDC', '');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2, IDVenta) VALUES (7, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 3, 19, 1, 0, 1, 0, 0, '2', '', 2);

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (8, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 4, 1, 1, 0, 1, 0, 0, '97062DEE2DFE4611B28FED41CDFC5A96', '97062DEE2DFE4611B28FED41CDFC5A96');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (9, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 4, 4, 1, 0, 0.06, 0, 0, '97062DEE2DFE4611B28FED41CDFC5A96', '97062DEE2DFE4611B28FED41CDFC5A96');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (10, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 5, 13, 1, 1, 0, 0, 0, '97062DEE2DFE4611B28FED41CDFC5A96', '');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2, IDVenta) VALUES (11, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 6, 19, 1, 0, 1, 0, 0, '4', '', 4);

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (12, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 7, 1, 1, 0, 3, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '7F28CB5FC6374E21AE3DD28D8E3AFE0D');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (13, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 7, 2, 1, 0, 0.15, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '7F28CB5FC6374E21AE3DD28D8E3AFE0D');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (14, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 7, 5, 1, 0, 0.02, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '7F28CB5FC6374E21AE3DD28D8E3AFE0D');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (15, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 7, 6, 1, 0, 0.01, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '7F28CB5FC6374E21AE3DD28D8E3AFE0D');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (16, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 7, 10, 1, 0, 0.03, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '7F28CB5FC6374E21AE3DD28D8E3AFE0D');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (17, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 8, 11, 1, 1, 0, 0, 0, '7F28CB5FC6374E21AE3DD28D8E3AFE0D', '');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (18, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 9, 11, 1, 1, 0, 0, 0, 'DVenta:5', '');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (19, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 10, 1, 1, 0, 3, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '5AA3D65CACE5451ABE9484BFA9A26003');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (20, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 10, 2, 1, 0, 0.15, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '5AA3D65CACE5451ABE9484BFA9A26003');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (21, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 10, 5, 1, 0, 0.02, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '5AA3D65CACE5451ABE9484BFA9A26003');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (22, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 10, 6, 1, 0, 0.01, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '5AA3D65CACE5451ABE9484BFA9A26003');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (23, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 10, 10, 1, 0, 0.03, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '5AA3D65CACE5451ABE9484BFA9A26003');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2) VALUES (24, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 11, 11, 1, 1, 0, 0, 0, '5AA3D65CACE5451ABE9484BFA9A26003', '');

INSERT INTO DCardex (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, FK_Cardex_Movimientos, IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, Texto1, Texto2, IDVenta) VALUES (25, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 0, 12, 21, 1, 0, 1, 0, 0, '7', '', 7);

-- DCxC
INSERT INTO DCxC (Sys_PK, Sys_TimeStamp, Sys_GUID, Sys_DTCreated, Sys_Exported, ICliente, TipoDocumento, Fecha, Vencimiento, Referencia, Concepto, Importe, Saldo, IDivisa, TipoCambio, IFolio, IVenta, Status) VALUES (1, '2025-03-14 14:32:21', '02F30EC018494535B7E464353D760CED', '2025-03-14 14:32:21', 0, 101, 6, '2025-03-14 14:32:21', '2025-03-14 14:32:21', 'T-3', 'Venta a credito: T-3', 34.8, 34.8, 1, 1, 3, 3, 0);

-- tlvnZona
INSERT INTO tlvnZona (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ID, Color, Fumar) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Salón', 14215408, 0);

INSERT INTO tlvnZona (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, ID, Color, Fumar) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 'Patio', 13693144, 1);

-- tlvnMesa
INSERT INTO tlvnMesa (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IZona, ID, Bandera, Personas, X, Y, H, W) VALUES (101, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 101, 'S1', 0, 4, 6, 15, 3, 2);

INSERT INTO tlvnMesa (Sys_PK, Sys_TimeStamp, Sys_DTCreated, Sys_Exported, IZona, ID, Bandera, Personas, X, Y, H, W) VALUES (102, '2025-03-14 14:32:20', '2025-03-14 14:32:20', 0, 101, 'S2', 0, 4, 30, 15, 3, 2);

