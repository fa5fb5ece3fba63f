# Shared by the scripts: the Debian packages the suite needs, the build, a
# private MariaDB server that lives only for one run, and the clean-up when a
# run is interrupted.
# shellcheck shell=bash

SUITE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Only the server and client programs: the full server package would also
# install and start a system service, which the suite never uses.
# libasan/libubsan for the sanitizer build come with g++ (libgcc-12-dev).
# cups-daemon and cups-client give the print tests a private print server of
# their own; the package's system service is never used by the suite.
# sqlite3 lets the test of ./scripts/run read the sample it installed.
SUITE_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev libsqlite3-dev sqlite3
  qt6-declarative-dev qt6-serialport-dev
  libsodium-dev libzip-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mariadb-server-core mariadb-client-core libmariadb-dev
  fonts-dejavu-core poppler-utils
  libcups2-dev cups-daemon cups-client
  xvfb openbox libxtst-dev
)

# Parallel jobs for the build and for ctest (SUITE_JOBS, else every core).
suite_jobs() {
  echo "${SUITE_JOBS:-$(nproc)}"
}

# Installs whatever package is missing; apt-get update runs only then.
suite_install_packages() {
  local missing=()
  local p
  for p in "${SUITE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Instalando paquetes: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# suite_configure <build folder> [cmake -D options...]
# Configures (RelWithDebInfo unless an option says otherwise).
suite_configure() {
  local dir="$1"
  shift
  cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# suite_build <build folder> [cmake -D options...]
# Configures and builds everything.
suite_build() {
  suite_configure "$@"
  cmake --build "$1" -j "$(suite_jobs)"
}

# suite_build_target <build folder> <target>: configures and builds one
# target with what it needs.
# A folder already configured is not configured again: the build itself
# re-runs CMake when a list changed, and a second configure would rewrite
# files that tests running from that folder are reading.
suite_build_target() {
  [ -f "$1/build.ninja" ] || suite_configure "$1"
  cmake --build "$1" --target "$2" -j "$(suite_jobs)"
}

# Every test and benchmark runs on Qt's offscreen platform; without a
# session (CI, su, ssh without one) Qt gets a private runtime folder instead
# of warning in every test program.
suite_test_environment() {
  export QT_QPA_PLATFORM=offscreen
  # The engine is chosen per step below, never inherited from the caller.
  unset SUITE_TEST_ENGINE
  suite_runtime_dir
}

# Qt wants a private runtime folder; without a session one goes in build/.
suite_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$SUITE_ROOT/build/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
}

# --- interruption ---------------------------------------------------------
# Long steps run through suite_run, in a process group of their own, so that
# INT or TERM reaches the script at once (not after the step ends) and the
# script can end the whole step, tests included, before stopping the server.

SUITE_CHILD=""
SUITE_MARIADB_LOCK=""
SUITE_CLUSTER_LOCK=""

# suite_run <command...>: runs the command and returns its status. The
# command does not inherit the private server's lock, so steps left running
# by a killed script do not keep the next run from clearing up.
suite_run() {
  local rc=0
  set -m
  (
    suite_close_locks
    "$@"
  ) </dev/null &
  SUITE_CHILD=$!
  set +m
  wait "$SUITE_CHILD" || rc=$?
  SUITE_CHILD=""
  return "$rc"
}

# Closes the locks of the private server and of the test cluster in a
# process that must not keep them (a step, a server, the proxy).
suite_close_locks() {
  if [ -n "$SUITE_MARIADB_LOCK" ]; then
    exec {SUITE_MARIADB_LOCK}>&-
  fi
  if [ -n "$SUITE_CLUSTER_LOCK" ]; then
    exec {SUITE_CLUSTER_LOCK}>&-
  fi
}

suite_stop_child() {
  if [ -n "$SUITE_CHILD" ]; then
    kill -TERM -- "-$SUITE_CHILD" 2>/dev/null || true
    wait "$SUITE_CHILD" 2>/dev/null || true
    SUITE_CHILD=""
  fi
}

SUITE_EXITING=""

suite_cleanup() {
  # Further Ctrl-C must not cut the clean-up short and leave the server.
  trap '' INT TERM
  SUITE_EXITING=1
  suite_stop_child
  suite_mariadb_stop
  suite_cluster_stop
}

suite_interrupted() {
  trap '' INT TERM
  if [ -n "$SUITE_EXITING" ]; then
    return 0
  fi
  SUITE_EXITING=1
  echo "Interrumpido: se detienen las pruebas y el servidor MariaDB." >&2
  exit "$1"
}

# Installs the traps: on exit, INT or TERM the running step and the private
# server stop; INT and TERM end the script with 130 and 143 (through exit,
# which runs the EXIT trap).
suite_traps() {
  trap suite_cleanup EXIT
  trap 'suite_interrupted 130' INT
  trap 'suite_interrupted 143' TERM
}

# --- private MariaDB server -----------------------------------------------
# suite_mariadb_start <folder> creates a server under <folder> (data, logs,
# pid file), on 127.0.0.1 and a free port, and exports SUITE_MARIADB_HOST,
# _PORT, _USER and _PASSWORD for an account with every right. The server's
# administrator account is the invoking OS user through socket
# authentication, so root and an ordinary (sudo) user both work; the
# generated password never appears on a command line or in any output.
# suite_mariadb_stop ends it and drops its data (the logs stay), so a run
# does not leave a gigabyte behind for the next steps.
#
# A throw-away server keeps its data and temporary tables on a memory file
# system (SUITE_MARIADB_MEMORY_ROOT, /dev/shm unless given) when that and
# the machine's free memory both have SUITE_MARIADB_MEMORY_MB to spare
# (4096 unless given; 0 keeps them on disk): the tests make and drop
# thousands of tables, and on disk every one of them waits for the disk to
# sync. <folder>/data and <folder>/tmp are then links to a folder of this
# user's there, named after <folder>, which suite_mariadb_stop drops. The
# durable server's data always stays on disk.
#
# suite_mariadb_start <folder> durable makes a server that keeps every commit
# as a shared server does (docs/shared-server.md): the log flushed at each
# commit, the doublewrite buffer, and the binary log synced at each commit.
# The benchmarks run on it, so that every figure they give of MariaDB
# includes the durable commits the tills pay for.

SUITE_MARIADB_DIR=""
SUITE_MARIADB_PID=""
SUITE_MARIADB_SOCKET=""
SUITE_MARIADB_LINK_DIR=""
SUITE_MARIADB_MEMORY_DIR=""
SUITE_MARIADB_WAIT="${SUITE_MARIADB_WAIT:-60}"
# Texts and strict mode as on a shared server (docs/shared-server.md): the
# private server and every node of the test cluster start with them.
SUITE_MARIADB_TEXT_SETTINGS=(
  --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
  --sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION
)

# True while <pid> runs (an ended child not yet waited for does not count).
suite_alive() {
  local state
  kill -0 "$1" 2>/dev/null || return 1
  state="$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" || return 1
  [ "$state" != "Z" ]
}

# Prints the pid recorded in <folder>/mariadb.pid when that process is a
# server working in <folder>/data (a pid may have been reused since).
suite_mariadb_recorded_pid() {
  local dir="$1" pid
  [ -r "$dir/mariadb.pid" ] || return 1
  pid="$(tr -dc '0-9' <"$dir/mariadb.pid")"
  [ -n "$pid" ] || return 1
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = mariadbd ] || return 1
  [ "$(readlink -f "/proc/$pid/cwd" 2>/dev/null)" = "$(readlink -f "$dir/data")" ] || return 1
  echo "$pid"
}

# Stops server <pid>, waiting up to 30 s for a clean shutdown before KILL.
suite_mariadb_kill() {
  local pid="$1" _
  kill -TERM "$pid" 2>/dev/null || return 1
  for _ in $(seq 1 300); do
    suite_alive "$pid" || return 0
    sleep 0.1
  done
  echo "El servidor MariaDB (pid $pid) no se detuvo en 30 s: se fuerza." >&2
  kill -KILL "$pid" 2>/dev/null || true
}

suite_mariadb_stop() {
  if [ -n "$SUITE_MARIADB_PID" ]; then
    suite_mariadb_kill "$SUITE_MARIADB_PID" || true
    wait "$SUITE_MARIADB_PID" 2>/dev/null || true
    if ! suite_alive "$SUITE_MARIADB_PID" && [ -n "$SUITE_MARIADB_DIR" ]; then
      rm -rf "$SUITE_MARIADB_DIR/data"
      if [ -n "$SUITE_MARIADB_MEMORY_DIR" ]; then
        rm -rf "$SUITE_MARIADB_MEMORY_DIR" "$SUITE_MARIADB_DIR/tmp"
      fi
    fi
    SUITE_MARIADB_PID=""
  fi
  SUITE_MARIADB_DIR=""
  SUITE_MARIADB_MEMORY_DIR=""
  if [ -n "$SUITE_MARIADB_LINK_DIR" ]; then
    rm -rf "$SUITE_MARIADB_LINK_DIR"
    SUITE_MARIADB_LINK_DIR=""
  fi
  if [ -n "$SUITE_MARIADB_LOCK" ]; then
    exec {SUITE_MARIADB_LOCK}>&-
    SUITE_MARIADB_LOCK=""
  fi
  unset SUITE_MARIADB_HOST SUITE_MARIADB_PORT SUITE_MARIADB_USER SUITE_MARIADB_PASSWORD
}

# The folder in memory that the throw-away server of <folder> would use.
suite_mariadb_memory_path() {
  local key
  key="$(realpath -m "$1" | cksum | cut -d' ' -f1)"
  echo "${SUITE_MARIADB_MEMORY_ROOT:-/dev/shm}/suite-mariadb-$(id -u)-$key"
}

# suite_mariadb_memory_folders <folder>: for a throw-away server, replaces
# <folder>/data and <folder>/tmp with links to a fresh folder in memory
# when there is room; 1 (and nothing changed) when there is not.
suite_mariadb_memory_folders() {
  local dir="$1" root="${SUITE_MARIADB_MEMORY_ROOT:-/dev/shm}" need="${SUITE_MARIADB_MEMORY_MB:-4096}"
  local mem free_mb avail_mb
  [ "$need" -gt 0 ] 2>/dev/null || return 1
  [ -d "$root" ] && [ -w "$root" ] || return 1
  [ "$(stat -f -c %T "$root" 2>/dev/null)" = tmpfs ] || return 1
  free_mb="$(df -Pm "$root" 2>/dev/null | awk 'NR == 2 { print $4 }')"
  avail_mb="$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null)"
  [ -n "$free_mb" ] && [ "$free_mb" -ge "$need" ] || return 1
  [ -n "$avail_mb" ] && [ "$avail_mb" -ge "$need" ] || return 1
  mem="$(suite_mariadb_memory_path "$dir")"
  # Made anew and private: a folder of that name that is not this user's
  # own (or is a link) leaves the data on disk.
  if ! mkdir -m 700 "$mem" 2>/dev/null || [ -L "$mem" ] || [ ! -O "$mem" ]; then
    return 1
  fi
  if ! mkdir "$mem/data" "$mem/tmp" || ! rm -rf "$dir/data" "$dir/tmp" ||
    ! ln -s "$mem/data" "$dir/data" || ! ln -s "$mem/tmp" "$dir/tmp"; then
    rm -rf "$mem" "$dir/data" "$dir/tmp"
    mkdir -p "$dir/data" "$dir/tmp"
    return 1
  fi
  SUITE_MARIADB_MEMORY_DIR="$mem"
}

suite_free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

# Runs SQL from stdin as the server's administrator; the client's messages
# are shown with the password masked.
suite_mariadb_admin_sql() {
  local out rc=0
  out="$(mariadb --no-defaults --socket="$SUITE_MARIADB_SOCKET" -u"$(id -un)" 2>&1)" || rc=$?
  if [ -n "$out" ]; then
    printf '%s\n' "${out//"$SUITE_MARIADB_PASSWORD"/***}" >&2
  fi
  return "$rc"
}

# Waits until the administrator can log in; 0 when ready, 1 when the server
# ended, 2 when it did not answer within SUITE_MARIADB_WAIT seconds, 3 when
# it answers but refuses the administrator.
suite_mariadb_wait() {
  suite_mariadb_wait_for "$SUITE_MARIADB_SOCKET" "$SUITE_MARIADB_PID" 'SELECT 1'
}

# suite_mariadb_wait_for <socket> <pid> <query>: the same wait for the
# server <pid> listening on <socket>, until <query> prints nothing but "1"
# (a node of the cluster answers before it has joined).
suite_mariadb_wait_for() {
  local socket="$1" pid="$2" query="$3" deadline=$((SECONDS + SUITE_MARIADB_WAIT)) out rc
  while :; do
    rc=0
    out="$(mariadb --no-defaults --socket="$socket" -u"$(id -un)" \
      --connect-timeout=2 -N -B -e "$query" 2>&1)" || rc=$?
    if [ "$rc" -eq 0 ] && [ "$out" = 1 ]; then
      return 0
    fi
    case "$out" in
      *"ERROR 1698"* | *"ERROR 1045"*)
        echo "$out" >&2
        return 3
        ;;
    esac
    suite_alive "$pid" || return 1
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$out" >&2
      return 2
    fi
    sleep 0.25
  done
}

suite_mariadb_start() {
  local dir="$1" mode="${2:-}" base user attempt rc old
  local -a durability
  user="$(id -un)"
  case "$mode" in
    "")
      # Texts and strict mode as on a shared server. Durability (flush at
      # commit, doublewrite) is traded for speed, which suits a throw-away
      # test server only: a shared server keeps
      # innodb_flush_log_at_trx_commit=1 and the doublewrite buffer on.
      durability=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --skip-log-bin)
      ;;
    durable)
      # The binary log is cut into small files and those older than a
      # minute dropped, so that a long benchmark run does not fill the disk.
      durability=(--innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1
        --log-bin=mariadb-bin --sync-binlog=1 --server-id=1
        --max-binlog-size=64M --binlog-expire-logs-seconds=60)
      ;;
    *)
      echo "suite_mariadb_start: modo desconocido «$mode»." >&2
      return 1
      ;;
  esac

  # One run at a time per folder: a second one would take the first one's
  # server for a leftover and stop it. The lock goes with this script (the
  # server does not inherit it), so a killed run does not keep it.
  mkdir -p "$(dirname "$dir")"
  if ! exec {SUITE_MARIADB_LOCK}>"$dir.lock" || ! flock -n "$SUITE_MARIADB_LOCK"; then
    echo "Otra ejecución está usando $dir." >&2
    return 1
  fi

  # A server left by a killed run still holds the folder: stop it first.
  if old="$(suite_mariadb_recorded_pid "$dir")"; then
    echo "Deteniendo el servidor MariaDB de una ejecución anterior (pid $old)."
    if ! suite_mariadb_kill "$old" || suite_alive "$old"; then
      echo "No se pudo detener el servidor MariaDB anterior (pid $old)." >&2
      return 1
    fi
  fi
  SUITE_MARIADB_DIR="$dir"
  # The folder in memory of an earlier run of <folder>, if any, goes too
  # (one that is not this user's stays, and the data then go on disk).
  rm -rf "$(suite_mariadb_memory_path "$dir")" 2>/dev/null || true
  # The server's temporary tables live in its own folder, out of reach of
  # whatever cleans the system's temporary folder during a run.
  if ! rm -rf "$dir" || ! mkdir -p "$dir/data" "$dir/tmp"; then
    echo "No se pudo preparar la carpeta $dir." >&2
    return 1
  fi
  SUITE_MARIADB_MEMORY_DIR=""
  if [ -z "$mode" ] && suite_mariadb_memory_folders "$dir"; then
    echo "Datos del servidor MariaDB de pruebas en memoria ($SUITE_MARIADB_MEMORY_DIR)."
  fi

  # The server reaches its folder through a short link without blanks when
  # the real path has any (the set-up program cannot handle them) or is too
  # long for a Unix socket (107 bytes at most).
  base="$dir"
  if [ ${#dir} -gt 80 ] || [[ "$dir" =~ [[:space:]] ]]; then
    SUITE_MARIADB_LINK_DIR="$(mktemp -d)"
    ln -s "$dir" "$SUITE_MARIADB_LINK_DIR/srv"
    base="$SUITE_MARIADB_LINK_DIR/srv"
  fi
  SUITE_MARIADB_SOCKET="$base/mariadb.sock"

  # Administrator accounts: the OS root and the invoking user, both through
  # socket authentication; neither has a password.
  if ! mariadb-install-db --no-defaults --user="$user" --datadir="$base/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$user" \
    --skip-test-db --skip-name-resolve --force >"$dir/install.log" 2>&1; then
    cat "$dir/install.log" >&2
    echo "No se pudo preparar el servidor MariaDB de pruebas." >&2
    return 1
  fi

  for attempt in 1 2 3; do
    SUITE_MARIADB_PORT="$(suite_free_port)"
    mariadbd --no-defaults --user="$user" --datadir="$base/data" --socket="$SUITE_MARIADB_SOCKET" \
      --port="$SUITE_MARIADB_PORT" --bind-address=127.0.0.1 --skip-name-resolve \
      --pid-file="$base/mariadb.pid" \
      "${durability[@]}" \
      --innodb-buffer-pool-size=256M --max-connections=500 "${SUITE_MARIADB_TEXT_SETTINGS[@]}" \
      --tmpdir="$base/tmp" \
      >"$dir/server.log" 2>&1 {SUITE_MARIADB_LOCK}>&- &
    SUITE_MARIADB_PID=$!
    # Recorded at once, so a run killed during start-up still leaves the pid.
    echo "$SUITE_MARIADB_PID" >"$dir/mariadb.pid"

    rc=0
    suite_mariadb_wait || rc=$?
    case "$rc" in
      0) break ;;
      1)
        wait "$SUITE_MARIADB_PID" 2>/dev/null || true
        SUITE_MARIADB_PID=""
        # Another program may have taken the port since it was chosen.
        if grep -q 'Address already in use' "$dir/server.log" && [ "$attempt" -lt 3 ]; then
          continue
        fi
        cat "$dir/server.log" >&2
        echo "El servidor MariaDB de pruebas no arrancó (registro: $dir/server.log)." >&2
        return 1
        ;;
      2)
        suite_mariadb_stop
        echo "El servidor MariaDB de pruebas no respondió en ${SUITE_MARIADB_WAIT} s (registro: $dir/server.log)." >&2
        return 1
        ;;
      *)
        suite_mariadb_stop
        echo "El servidor MariaDB de pruebas rechaza al usuario '$user' por el socket." >&2
        return 1
        ;;
    esac
  done

  SUITE_MARIADB_PASSWORD="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  if ! suite_mariadb_admin_sql <<SQL; then
CREATE USER 'suite'@'127.0.0.1' IDENTIFIED BY '$SUITE_MARIADB_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'suite'@'127.0.0.1' WITH GRANT OPTION;
SQL
    suite_mariadb_stop
    echo "No se pudo crear la cuenta de pruebas en MariaDB." >&2
    return 1
  fi
  export SUITE_MARIADB_HOST=127.0.0.1 SUITE_MARIADB_PORT SUITE_MARIADB_USER=suite SUITE_MARIADB_PASSWORD
}

# --- private Galera cluster -----------------------------------------------
# suite_cluster_start <folder> starts three MariaDB nodes on 127.0.0.1 that
# replicate to one another through Galera, each with its own folder under
# <folder> (node1, node2, node3: data, logs, socket, pid file), its own SQL
# port, Galera port, state-transfer ports, and a TCP proxy (haproxy) in
# front of the three. Node 1 founds the cluster; node 2 and then node 3 join
# it and receive its data, each once the one before is in step. The nodes
# take the text and strict-mode settings of the private server and the
# settings every Galera node needs (docs/shared-server.md). It exports what
# the private server exports (SUITE_MARIADB_HOST and _PORT name node 1) and
# SUITE_MARIADB_NODES, the nodes as "host:port" separated by commas, and
# SUITE_MARIADB_PROXY_PORT. suite_cluster_stop ends the proxy and the
# nodes and drops their data (the logs stay).
#
# Its ports lie in 61000-64999, above the private servers' (20000-59999), so
# that runs of the cluster beside other runs never take one another's.

SUITE_CLUSTER_DIR=""
SUITE_CLUSTER_LINK_DIR=""
SUITE_CLUSTER_BASE=""
SUITE_CLUSTER_PROXY_PID=""
SUITE_CLUSTER_SIZE=3
declare -a SUITE_CLUSTER_PIDS=()
SUITE_CLUSTER_PROVIDER="${SUITE_CLUSTER_PROVIDER:-/usr/lib/galera/libgalera_smm.so}"
SUITE_CLUSTER_PACKAGES=(galera-4 rsync haproxy)

# Ports of node <n> (1..3): SQL, Galera, incremental transfer, full transfer.
suite_cluster_sql_port() { echo $((SUITE_CLUSTER_BASE + 10 * $1)); }
suite_cluster_galera_port() { echo $((SUITE_CLUSTER_BASE + 10 * $1 + 1)); }
suite_cluster_ist_port() { echo $((SUITE_CLUSTER_BASE + 10 * $1 + 2)); }
suite_cluster_sst_port() { echo $((SUITE_CLUSTER_BASE + 10 * $1 + 3)); }
suite_cluster_proxy_port() { echo "$SUITE_CLUSTER_BASE"; }
suite_cluster_node_dir() { echo "$SUITE_CLUSTER_DIR/node$1"; }
# The folder as the node sees it (the short link when there is one).
suite_cluster_node_base() {
  if [ -n "$SUITE_CLUSTER_LINK_DIR" ]; then
    echo "$SUITE_CLUSTER_LINK_DIR/srv/node$1"
  else
    echo "$SUITE_CLUSTER_DIR/node$1"
  fi
}
suite_cluster_socket() { echo "$(suite_cluster_node_base "$1")/mariadb.sock"; }

suite_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Chooses a base port whose block of ports is all free.
suite_cluster_choose_ports() {
  local attempt n p free
  for attempt in $(seq 1 50); do
    SUITE_CLUSTER_BASE=$((61000 + 50 * (RANDOM % 79)))
    free=1
    for n in $(seq 0 "$SUITE_CLUSTER_SIZE"); do
      for p in 0 1 2 3; do
        suite_port_free $((SUITE_CLUSTER_BASE + 10 * n + p)) || free=0
      done
    done
    [ "$free" = 1 ] && return 0
  done
  echo "No se encontraron puertos libres para el clúster de pruebas." >&2
  return 1
}

# The nodes' addresses as Galera reaches them.
suite_cluster_address() {
  local n list=()
  for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
    list+=("127.0.0.1:$(suite_cluster_galera_port "$n")")
  done
  local IFS=,
  echo "gcomm://${list[*]}"
}

# A node that joins, or comes back too far behind for the others' cache,
# receives the whole data through the server's state-transfer script
# (rsync). The script ships with the full server package only, which would
# also install and start a system service: without it, the package is
# fetched once through apt into build/galera-sst and only its transfer
# scripts are taken out, for the nodes' PATH.
suite_cluster_transfer_scripts() {
  local folder="$SUITE_ROOT/build/galera-sst" deb
  if command -v wsrep_sst_rsync >/dev/null 2>&1; then
    return 0
  fi
  if [ ! -x "$folder/usr/bin/wsrep_sst_rsync" ]; then
    rm -rf "$folder"
    mkdir -p "$folder/deb"
    chmod 777 "$folder/deb"
    if ! (cd "$folder/deb" && apt-get download -qq mariadb-server >/dev/null 2>&1); then
      echo "No se pudo obtener el paquete mariadb-server (scripts de transferencia de estado)." >&2
      return 1
    fi
    deb="$(ls "$folder"/deb/mariadb-server_*.deb)"
    if ! dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$folder" ./usr/bin/wsrep_sst_common ./usr/bin/wsrep_sst_rsync; then
      echo "No se pudieron extraer los scripts de transferencia de estado." >&2
      return 1
    fi
    rm -rf "$folder/deb"
  fi
  PATH="$folder/usr/bin:$PATH"
}

# The account the nodes run under: the invoking user, or "nobody" when that
# is root. A joining node's transfer daemon (rsync) started by root would
# turn itself into "nobody" and could not write the node's data.
suite_cluster_user() {
  if [ "$(id -u)" -eq 0 ]; then
    echo nobody
  else
    id -un
  fi
}

# Runs SQL from stdin as the administrator of node <n>.
suite_cluster_admin_sql() {
  local n="$1" out rc=0
  out="$(mariadb --no-defaults --socket="$(suite_cluster_socket "$n")" -u"$(id -un)" 2>&1)" || rc=$?
  if [ -n "$out" ]; then
    printf '%s\n' "${out//"${SUITE_MARIADB_PASSWORD:-"-"}"/***}" >&2
  fi
  return "$rc"
}

# suite_cluster_node_start <n> [new]: starts node <n>, founding a new
# cluster with "new", else joining the others; waits until it is in step.
suite_cluster_node_start() {
  local n="$1" found="${2:-}" dir base address rc=0 user
  user="$(suite_cluster_user)"
  dir="$(suite_cluster_node_dir "$n")"
  base="$(suite_cluster_node_base "$n")"
  mkdir -p "$dir/data"
  chown "$user" "$dir" "$dir/data"
  address="$(suite_cluster_address)"
  local extra=()
  if [ "$found" = new ]; then
    extra=(--wsrep-new-cluster)
  fi
  # Durability traded for speed as on the private server. Galera's own:
  # row events, InnoDB only, interleaved auto-increment locks; a read, an
  # update, a delete or an insert first waits until its node has applied
  # what the cluster committed before it (the READ COMMITTED the programs
  # count on, across nodes).
  (
    suite_close_locks
    exec mariadbd --no-defaults --user="$user" --datadir="$base/data" --socket="$base/mariadb.sock" \
    --port="$(suite_cluster_sql_port "$n")" --bind-address=127.0.0.1 --skip-name-resolve \
    --pid-file="$base/mariadb.pid" \
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    --innodb-buffer-pool-size=128M --max-connections=500 "${SUITE_MARIADB_TEXT_SETTINGS[@]}" \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider="$SUITE_CLUSTER_PROVIDER" --wsrep-cluster-name=tolvena-pruebas \
    --wsrep-cluster-address="$address" --wsrep-node-name="nodo$n" \
    --wsrep-node-address="127.0.0.1:$(suite_cluster_galera_port "$n")" \
    --wsrep-node-incoming-address="127.0.0.1:$(suite_cluster_sql_port "$n")" \
    --wsrep-provider-options="base_port=$(suite_cluster_galera_port "$n");gmcast.listen_addr=tcp://127.0.0.1:$(suite_cluster_galera_port "$n");ist.recv_addr=127.0.0.1:$(suite_cluster_ist_port "$n");gcache.size=256M" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(suite_cluster_sst_port "$n")" \
    --wsrep-sync-wait=7 --wsrep-slave-threads=4 "${extra[@]}"
  ) >>"$dir/server.log" 2>&1 &
  SUITE_CLUSTER_PIDS[n]=$!
  # Recorded at once (a run killed during start-up still leaves it), in a
  # file the node may write over.
  echo "${SUITE_CLUSTER_PIDS[n]}" >"$dir/mariadb.pid"
  chown "$user" "$dir/mariadb.pid"
  suite_mariadb_wait_for "$(suite_cluster_socket "$n")" "${SUITE_CLUSTER_PIDS[n]}" \
    "SELECT VARIABLE_VALUE = 'Synced' FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'wsrep_local_state_comment'" \
    || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$dir/server.log" >&2
    echo "El nodo $n del clúster de pruebas no arrancó (registro: $dir/server.log)." >&2
    return 1
  fi
}

# suite_cluster_node_kill <n>: ends node <n> at once (SIGKILL), as a power
# cut or a crash would; its data stays for suite_cluster_node_start.
suite_cluster_node_kill() {
  local n="$1" pid="${SUITE_CLUSTER_PIDS[$1]:-}"
  [ -n "$pid" ] || return 0
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  SUITE_CLUSTER_PIDS[n]=""
}

# The query of the proxy's check: 1 when the node is in step with the
# cluster (wsrep_local_state 4, "Synced") and takes work (wsrep_ready ON).
# A node that answers on its port but is cut off from the others, still
# joining, or giving its data to a joining node answers 0 or an error. The
# check itself does not wait for the cluster (wsrep_sync_wait 0).
SUITE_CLUSTER_SYNCED_QUERY="SET SESSION wsrep_sync_wait = 0; SELECT (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'wsrep_local_state') = '4' AND (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'wsrep_ready') = 'ON'"

# Writes <folder>/node-check, the proxy's check of one node (haproxy's
# external check, called with the node's address and port as its 3rd and
# 4th arguments, in an empty environment): the node's port must take a
# connection, and the node, asked through its own socket as its
# administrator (socket authentication, no password anywhere), must say it
# is synced and ready.
# Prints the check's path as the proxy reaches it (through the short link
# when there is one: the proxy's file takes no blanks).
suite_cluster_node_check_write() {
  local check="$SUITE_CLUSTER_DIR/node-check" n
  {
    echo '#!/usr/bin/env bash'
    echo 'case "$4" in'
    for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
      printf '  %s) socket=%q ;;\n' "$(suite_cluster_sql_port "$n")" "$(suite_cluster_socket "$n")"
    done
    echo '  *) exit 1 ;;'
    echo 'esac'
    echo '(exec 3<>"/dev/tcp/$3/$4") 2>/dev/null || exit 1'
    printf 'out="$(timeout 2 mariadb --no-defaults --socket="$socket" -u%q --connect-timeout=1 -N -B -e %q 2>/dev/null)" || exit 1\n' \
      "$(id -un)" "$SUITE_CLUSTER_SYNCED_QUERY"
    echo '[ "$out" = 1 ]'
  } >"$check"
  chmod 700 "$check"
  if [ -n "$SUITE_CLUSTER_LINK_DIR" ]; then
    echo "$SUITE_CLUSTER_LINK_DIR/srv/node-check"
  else
    echo "$check"
  fi
}

suite_cluster_proxy_start() {
  local cfg="$SUITE_CLUSTER_DIR/haproxy.cfg" n check
  check="$(suite_cluster_node_check_write)"
  {
    echo "global"
    echo "  maxconn 4000"
    # The check of each node is a program of its own (node-check).
    echo "  external-check"
    echo "  insecure-fork-wanted"
    echo "defaults"
    echo "  mode tcp"
    echo "  timeout connect 2s"
    echo "  timeout client 1h"
    echo "  timeout server 1h"
    echo "  timeout check 3s"
    echo "  retries 3"
    echo "  option redispatch"
    echo "listen tolvena"
    echo "  bind 127.0.0.1:$(suite_cluster_proxy_port)"
    echo "  balance roundrobin"
    echo "  option external-check"
    echo "  external-check path \"/usr/bin:/bin\""
    echo "  external-check command $check"
    # A node that stops answering, or is no longer in step with the
    # cluster, leaves the rotation within 2 s, and the connections it held
    # are closed, so that each till reconnects to a node that is.
    echo "  default-server inter 1s fall 2 rise 2 on-marked-down shutdown-sessions"
    for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
      echo "  server nodo$n 127.0.0.1:$(suite_cluster_sql_port "$n") check"
    done
  } >"$cfg"
  (
    suite_close_locks
    exec haproxy -f "$cfg" -db
  ) >"$SUITE_CLUSTER_DIR/haproxy.log" 2>&1 &
  SUITE_CLUSTER_PROXY_PID=$!
  echo "$SUITE_CLUSTER_PROXY_PID" >"$SUITE_CLUSTER_DIR/haproxy.pid"
  local _
  for _ in $(seq 1 50); do
    if ! suite_port_free "$(suite_cluster_proxy_port)"; then
      return 0
    fi
    suite_alive "$SUITE_CLUSTER_PROXY_PID" || break
    sleep 0.1
  done
  cat "$SUITE_CLUSTER_DIR/haproxy.log" >&2
  echo "El proxy del clúster de pruebas no arrancó." >&2
  return 1
}

# The node that a new connection through the proxy reaches ("nodo<n>"), or
# "error" when it refuses work (a node cut off from the others answers
# error 1047 to every statement).
suite_cluster_proxy_node() {
  MYSQL_PWD="$SUITE_MARIADB_PASSWORD" mariadb --no-defaults -h 127.0.0.1 -P "$SUITE_MARIADB_PROXY_PORT" \
    -u "$SUITE_MARIADB_USER" --connect-timeout=2 -N -B -e 'SELECT @@wsrep_node_name' \
    2>/dev/null || echo error
}

# suite_cluster_isolate <n> 1|0: cuts node <n> off from the others (it goes
# on answering, in a component of its own without the majority) or lets it
# back in.
suite_cluster_isolate() {
  suite_cluster_admin_sql "$1" <<SQL
SET GLOBAL wsrep_provider_options = 'gmcast.isolate=$2';
SQL
}

# Waits up to <seconds> until <count> new connections in a row through the
# proxy reach only nodes other than nodo<n> ("without") or, once, nodo<n>
# ("with"); 0 when they did.
suite_cluster_rotation_wait() {
  local n="$1" mode="$2" seconds="$3" count="$4" deadline=$((SECONDS + $3)) run=0 node
  while [ "$SECONDS" -lt "$deadline" ]; do
    node="$(suite_cluster_proxy_node)"
    if [ "$mode" = with ]; then
      [ "$node" = "nodo$n" ] && return 0
    elif [ "$node" = error ] || [ "$node" = "nodo$n" ]; then
      run=0
    else
      run=$((run + 1))
      [ "$run" -ge "$count" ] && return 0
    fi
    sleep 0.2
  done
  return 1
}

# The proxy's check in the cluster's run: a node cut off from the others
# still answers on its port, yet leaves the rotation within a few seconds,
# and comes back into it once it is in step again. 0 when both held.
suite_cluster_proxy_check_test() {
  local n="$SUITE_CLUSTER_SIZE" status=0
  echo "== El proxy saca de la rotación un nodo aislado del clúster (nodo$n)"
  if ! suite_cluster_rotation_wait "$n" with 10 1; then
    echo "El nodo $n no estaba en la rotación del proxy al empezar." >&2
    return 1
  fi
  suite_cluster_isolate "$n" 1 || return 1
  if ! suite_port_free "$(suite_cluster_sql_port "$n")" \
    && suite_cluster_rotation_wait "$n" without 15 $((3 * SUITE_CLUSTER_SIZE)); then
    echo "   el nodo aislado salió de la rotación: $((3 * SUITE_CLUSTER_SIZE)) conexiones seguidas llegaron a los otros"
  else
    echo "El proxy siguió enviando conexiones al nodo aislado $n." >&2
    status=1
  fi
  suite_cluster_isolate "$n" 0 || return 1
  if ! suite_mariadb_wait_for "$(suite_cluster_socket "$n")" "${SUITE_CLUSTER_PIDS[n]}" \
    "SELECT VARIABLE_VALUE = 'Synced' FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'wsrep_local_state_comment'"; then
    echo "El nodo $n no volvió a estar en sincronía." >&2
    return 1
  fi
  if suite_cluster_rotation_wait "$n" with 15 1; then
    echo "   de nuevo en sincronía, volvió a la rotación"
  else
    echo "El nodo $n, de nuevo en sincronía, no volvió a la rotación del proxy." >&2
    status=1
  fi
  return "$status"
}

# Stops what a killed run left in <folder>: the proxy and the nodes whose
# recorded pid is still theirs.
suite_cluster_stop_leftovers() {
  local dir="$1" n pid
  if [ -r "$dir/haproxy.pid" ]; then
    pid="$(tr -dc '0-9' <"$dir/haproxy.pid")"
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = haproxy ] \
      && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$dir/haproxy.cfg"; then
      kill -TERM "$pid" 2>/dev/null || true
    fi
  fi
  for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
    if pid="$(suite_mariadb_recorded_pid "$dir/node$n")"; then
      echo "Deteniendo el nodo $n de una ejecución anterior (pid $pid)."
      suite_mariadb_kill "$pid" || true
      if suite_alive "$pid"; then
        echo "No se pudo detener el nodo anterior (pid $pid)." >&2
        return 1
      fi
    fi
  done
}

suite_cluster_stop() {
  local n pid
  if [ -n "$SUITE_CLUSTER_PROXY_PID" ]; then
    kill -TERM "$SUITE_CLUSTER_PROXY_PID" 2>/dev/null || true
    wait "$SUITE_CLUSTER_PROXY_PID" 2>/dev/null || true
    SUITE_CLUSTER_PROXY_PID=""
  fi
  # The last to join leaves first; the founder last.
  for n in $(seq "$SUITE_CLUSTER_SIZE" -1 1); do
    pid="${SUITE_CLUSTER_PIDS[n]:-}"
    if [ -n "$pid" ]; then
      suite_mariadb_kill "$pid" || true
      wait "$pid" 2>/dev/null || true
    fi
    SUITE_CLUSTER_PIDS[n]=""
  done
  if [ -n "$SUITE_CLUSTER_DIR" ]; then
    for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
      rm -rf "$SUITE_CLUSTER_DIR/node$n/data"
    done
  fi
  SUITE_CLUSTER_DIR=""
  if [ -n "$SUITE_CLUSTER_LINK_DIR" ]; then
    rm -rf "$SUITE_CLUSTER_LINK_DIR"
    SUITE_CLUSTER_LINK_DIR=""
  fi
  if [ -n "$SUITE_CLUSTER_LOCK" ]; then
    exec {SUITE_CLUSTER_LOCK}>&-
    SUITE_CLUSTER_LOCK=""
  fi
  unset SUITE_MARIADB_NODES SUITE_MARIADB_PROXY_PORT
  if [ -z "$SUITE_MARIADB_PID" ]; then
    unset SUITE_MARIADB_HOST SUITE_MARIADB_PORT SUITE_MARIADB_USER SUITE_MARIADB_PASSWORD
  fi
}

suite_cluster_start() {
  local dir="$1" n user nodes=()
  user="$(suite_cluster_user)"
  local saved=("${SUITE_PACKAGES[@]}")
  SUITE_PACKAGES=("${SUITE_CLUSTER_PACKAGES[@]}")
  suite_install_packages || { SUITE_PACKAGES=("${saved[@]}"); return 1; }
  SUITE_PACKAGES=("${saved[@]}")

  mkdir -p "$(dirname "$dir")"
  if ! exec {SUITE_CLUSTER_LOCK}>"$dir.lock" || ! flock -n "$SUITE_CLUSTER_LOCK"; then
    echo "Otra ejecución está usando $dir." >&2
    return 1
  fi
  suite_cluster_stop_leftovers "$dir" || return 1
  SUITE_CLUSTER_DIR="$dir"
  if ! rm -rf "$dir" || ! mkdir -p "$dir"; then
    echo "No se pudo preparar la carpeta $dir." >&2
    return 1
  fi
  # A short link when the path has blanks or is too long for a socket.
  if [ ${#dir} -gt 70 ] || [[ "$dir" =~ [[:space:]] ]]; then
    SUITE_CLUSTER_LINK_DIR="$(mktemp -d)"
    ln -s "$dir" "$SUITE_CLUSTER_LINK_DIR/srv"
  fi
  suite_cluster_choose_ports || return 1
  suite_cluster_transfer_scripts || return 1

  # Only the founder is installed; the others receive its data on joining.
  mkdir -p "$dir/node1/data"
  chown "$user" "$dir/node1" "$dir/node1/data"
  if ! mariadb-install-db --no-defaults --user="$user" --datadir="$(suite_cluster_node_base 1)/data" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$(id -un)" \
    --skip-test-db --skip-name-resolve --force >"$dir/node1/install.log" 2>&1; then
    cat "$dir/node1/install.log" >&2
    echo "No se pudo preparar el nodo 1 del clúster de pruebas." >&2
    return 1
  fi
  suite_cluster_node_start 1 new || return 1
  SUITE_MARIADB_PASSWORD="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
  if ! suite_cluster_admin_sql 1 <<SQL; then
CREATE USER 'suite'@'127.0.0.1' IDENTIFIED BY '$SUITE_MARIADB_PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'suite'@'127.0.0.1' WITH GRANT OPTION;
SQL
    echo "No se pudo crear la cuenta de pruebas en el clúster." >&2
    return 1
  fi
  for n in $(seq 2 "$SUITE_CLUSTER_SIZE"); do
    suite_cluster_node_start "$n" || return 1
  done
  suite_cluster_proxy_start || return 1
  for n in $(seq 1 "$SUITE_CLUSTER_SIZE"); do
    nodes+=("127.0.0.1:$(suite_cluster_sql_port "$n")")
  done
  SUITE_MARIADB_HOST=127.0.0.1
  SUITE_MARIADB_PORT="$(suite_cluster_sql_port 1)"
  SUITE_MARIADB_NODES="$(IFS=,; echo "${nodes[*]}")"
  SUITE_MARIADB_PROXY_PORT="$(suite_cluster_proxy_port)"
  export SUITE_MARIADB_HOST SUITE_MARIADB_PORT SUITE_MARIADB_USER=suite SUITE_MARIADB_PASSWORD \
    SUITE_MARIADB_NODES SUITE_MARIADB_PROXY_PORT
}
