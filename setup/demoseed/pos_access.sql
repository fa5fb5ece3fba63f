-- El administrador de la base de ejemplo y su grupo, que tiene todos los
-- permisos. La contraseña no viaja aquí: el instalador la asigna después,
-- cifrada, a partir de su ajuste.
INSERT INTO UserGroup (Sys_GUID, Nombre, Descripcion, Administradores)
  SELECT '7A61C0E4B2D94F0C8E1A3B5D7F902C41', 'Administradores', 'Acceso a todas las funciones del sistema', 1
  WHERE NOT EXISTS (SELECT 1 FROM UserGroup WHERE Nombre = 'Administradores');
INSERT INTO TUser (Sys_GUID, Usuario, Nombre, ClaveHash, Habilitado)
  SELECT '3C9B1E70A4F24D6B9D08E2C5A1B7F356', 'admin', 'Administrador', '', 1
  WHERE NOT EXISTS (SELECT 1 FROM TUser WHERE Usuario = 'admin');
INSERT INTO UserGroup_TUser_ (Sys_GUID, IGrupo, IUsuario)
  SELECT 'E5D2A8C13F7B4A9E8C6D0B1F2A3E4D57', g.Sys_PK, u.Sys_PK FROM UserGroup g, TUser u
  WHERE g.Nombre = 'Administradores' AND u.Usuario = 'admin'
    AND NOT EXISTS (SELECT 1 FROM UserGroup_TUser_ l WHERE l.IGrupo = g.Sys_PK AND l.IUsuario = u.Sys_PK);
