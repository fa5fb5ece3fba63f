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
  libsodium-dev libzip-dev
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

# suite_run <command...>: runs the command and returns its status. The
# command does not inherit the private server's lock, so steps left running
# by a killed script do not keep the next run from clearing up.
suite_run() {
  local rc=0
  set -m
  if [ -n "$SUITE_MARIADB_LOCK" ]; then
    "$@" </dev/null {SUITE_MARIADB_LOCK}>&- &
  else
    "$@" </dev/null &
  fi
  SUITE_CHILD=$!
  set +m
  wait "$SUITE_CHILD" || rc=$?
  SUITE_CHILD=""
  return "$rc"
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
# suite_mariadb_start <folder> durable makes a server that keeps every commit
# as a shared server does (docs/shared-server.md): the log flushed at each
# commit, the doublewrite buffer, and the binary log synced at each commit.
# The benchmarks run on it, so that every figure they give of MariaDB
# includes the durable commits the tills pay for.

SUITE_MARIADB_DIR=""
SUITE_MARIADB_PID=""
SUITE_MARIADB_SOCKET=""
SUITE_MARIADB_LINK_DIR=""
SUITE_MARIADB_WAIT="${SUITE_MARIADB_WAIT:-60}"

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
    fi
    SUITE_MARIADB_PID=""
  fi
  SUITE_MARIADB_DIR=""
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
  local deadline=$((SECONDS + SUITE_MARIADB_WAIT)) err
  while :; do
    if err="$(mariadb --no-defaults --socket="$SUITE_MARIADB_SOCKET" -u"$(id -un)" \
      --connect-timeout=2 -e 'SELECT 1' 2>&1 >/dev/null)"; then
      return 0
    fi
    case "$err" in
      *"ERROR 1698"* | *"ERROR 1045"*)
        echo "$err" >&2
        return 3
        ;;
    esac
    suite_alive "$SUITE_MARIADB_PID" || return 1
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$err" >&2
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
  if ! rm -rf "$dir" || ! mkdir -p "$dir/data"; then
    echo "No se pudo preparar la carpeta $dir." >&2
    return 1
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
      --innodb-buffer-pool-size=256M --max-connections=500 \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION \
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
