"""A screen reader's view of Quendra: the program on a display of the test's
own, its accessibility tree read and driven through the AT-SPI bus.

Run under a private session bus (dbus-run-session). A session starts, in this
order, an X server (Xvfb) or a Wayland compositor (weston, headless), the
accessibility bus launcher and Quendra, and stops them in the reverse order,
also when a test fails:

    with Session(quendra, display="x11") as session:
        window = session.window()           # the frame "Quendra by Tovenby"
        field = find(window, "text", "Unix timestamp", "Unix timestamp to DateTime")
        set_text(field, "1105122190")
        press(find(window, "push button", "Unix to DateTime"))
        wait_for(lambda: text_of(result) == "07.01.2005 18:23:10", "the result")
    session.exit_code                       # 0 after "Quit"

Every wait polls with a generous deadline: the test machine may be loaded.
"""

import ctypes
import os
import select
import signal
import socket
import subprocess
import tempfile
import time

import pyatspi

DEADLINE_SECONDS = 60
POLL_SECONDS = 0.05

QUENDRA_ENVIRONMENT = {
    "LC_ALL": "de_DE.UTF-8",
    "TZ": "Europe/Berlin",
    "QT_ACCESSIBILITY": "1",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
}


class TestFailure(AssertionError):
    pass


def wait_for(predicate, what, timeout=DEADLINE_SECONDS):
    """Polls `predicate` until it gives a true value and returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # the tree changes under us while it builds
            last_error = error
        time.sleep(POLL_SECONDS)
    detail = f" (last error: {last_error})" if last_error else ""
    raise TestFailure(f"timed out after {timeout} s waiting for {what}{detail}")


def _die_with_parent():
    # PR_SET_PDEATHSIG: a server outlives no test, even one that is killed.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL, 0, 0, 0)


def _start(arguments, environment=None, **options):
    return subprocess.Popen(arguments, env=environment, preexec_fn=_die_with_parent, **options)


def _stop(process, grace=10):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _read_display_number(pipe, server):
    deadline = time.monotonic() + DEADLINE_SECONDS
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or server.poll() is not None:
            return None
        ready, _, _ = select.select([pipe], [], [], min(left, 1.0))
        if ready:
            chunk = os.read(pipe, 64)
            if not chunk:
                return None
            data += chunk
    return data.decode().strip()


def _x_server_answers(number):
    # The server's socket accepts a connection once it is ready for clients.
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(f"/tmp/.X11-unix/X{number}")
            return True
        except OSError:
            return False


def start_x_server():
    """Xvfb on a display number it picks itself; returns (process, ":n")."""
    for _ in range(3):  # another test may take the number at the same moment
        read_end, write_end = os.pipe()
        server = _start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                         "-nolisten", "tcp", "-noreset"],
                        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = _read_display_number(read_end, server)
        os.close(read_end)
        if number and _x_server_answers(number) and server.poll() is None:
            return server, ":" + number
        _stop(server)
    raise TestFailure("Xvfb did not start")


def start_wayland_compositor(runtime_dir):
    """weston's headless back end with a socket of its own in `runtime_dir`."""
    os.makedirs(runtime_dir, mode=0o700, exist_ok=True)
    os.chmod(runtime_dir, 0o700)
    name = f"quendra-test-{os.getpid()}"
    socket_path = os.path.join(runtime_dir, name)
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    log = open(os.path.join(runtime_dir, name + ".log"), "w")
    compositor = _start(["weston", "--backend=headless-backend.so", f"--socket={name}",
                         "--idle-time=0", "--width=1280", "--height=800"],
                        environment, stdout=log, stderr=subprocess.STDOUT)
    log.close()
    wait_for(lambda: compositor.poll() is not None or os.path.exists(socket_path),
             "weston's socket")
    if compositor.poll() is not None:
        raise TestFailure(f"weston ended with {compositor.returncode}; see {log.name}")
    return compositor, name


class Session:
    """Quendra on a display of its own, reachable through the AT-SPI bus."""

    def __init__(self, executable, display="x11", runtime_dir=None, environment=None):
        self.executable = executable
        self.display = display
        self.runtime_dir = runtime_dir
        self.extra_environment = environment or {}
        self.server = None
        self.bus_launcher = None
        self.quendra = None
        self.exit_code = None
        self._application = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop_all()
            raise
        return self

    def __exit__(self, *exception):
        self._stop_all()
        return False

    def _start(self):
        environment = dict(os.environ)
        if self.display == "x11":
            self.server, name = start_x_server()
            environment["DISPLAY"] = name
            environment["QT_QPA_PLATFORM"] = "xcb"
            environment.pop("WAYLAND_DISPLAY", None)
        else:
            runtime_dir = self.runtime_dir or tempfile.mkdtemp(prefix="quendra-wayland-")
            self.server, name = start_wayland_compositor(runtime_dir)
            environment["XDG_RUNTIME_DIR"] = runtime_dir
            environment["WAYLAND_DISPLAY"] = name
            environment["QT_QPA_PLATFORM"] = "wayland"
            environment.pop("DISPLAY", None)
        # This process reads the tree through the same bus as the program.
        os.environ.update({k: v for k, v in environment.items()
                           if k in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")})
        if self.display != "x11":
            os.environ.pop("DISPLAY", None)
        launcher = os.environ.get("QUENDRA_ATSPI_BUS_LAUNCHER", "/usr/libexec/at-spi-bus-launcher")
        self.bus_launcher = _start([launcher, "--launch-immediately"], environment)
        # Asking for the address before this launcher owns the bus's name would
        # have the session bus start a second launcher, with a second bus, for
        # the one asking; Quendra could then end up on the other one.
        wait_for(lambda: _bus_name_owner_pid("org.a11y.Bus") == self.bus_launcher.pid,
                 "the accessibility bus launcher on the session bus")
        wait_for(_accessibility_bus_address, "the accessibility bus")
        environment.update(QUENDRA_ENVIRONMENT)
        environment.update(self.extra_environment)
        self.quendra = _start([self.executable], environment)

    def application(self):
        """Quendra's entry on the accessibility bus, once it has a window."""
        def find_it():
            if self.quendra.poll() is not None:
                raise TestFailure(f"Quendra ended with {self.quendra.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.get_process_id() == self.quendra.pid:
                    return application if application.childCount > 0 else None
            return None
        if self._application is None:
            self._application = wait_for(find_it, "Quendra on the accessibility bus")
        return self._application

    def window(self):
        return wait_for(lambda: find(self.application(), "frame", "Quendra by Tovenby"),
                        "the main window")

    def wait_for_exit(self, timeout=DEADLINE_SECONDS):
        try:
            self.exit_code = self.quendra.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"Quendra still runs {timeout} s after it was asked to end")
        return self.exit_code

    def _stop_all(self):
        _stop(self.quendra)
        if self.quendra is not None and self.exit_code is None:
            self.exit_code = self.quendra.returncode
        _stop(self.bus_launcher)
        _stop(self.server)


def _bus_name_owner_pid(name):
    """The process that owns `name` on the session bus, None while nobody does.
    The bus itself answers, so the question never starts a service."""
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
         f"string:{name}"],
        capture_output=True, text=True, timeout=DEADLINE_SECONDS)
    return int(result.stdout.split()[-1]) if result.returncode == 0 else None


def _accessibility_bus_address():
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        capture_output=True, text=True, timeout=DEADLINE_SECONDS)
    return result.stdout.strip() if result.returncode == 0 else None


# ---- reading the tree -------------------------------------------------------

def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def find_all(root, role, name=None, description=None):
    return [node for node in walk(root)
            if node.getRoleName() == role
            and (name is None or node.name == name)
            and (description is None or node.description == description)]


def find(root, role, name=None, description=None):
    """The one node of `role` (and `name`, `description`); None when there is none."""
    found = find_all(root, role, name, description)
    if len(found) > 1:
        raise TestFailure(f"{len(found)} nodes [{role}] {name!r} {description!r}")
    return found[0] if found else None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def set_text(node, value):
    if not node.queryEditableText().setTextContents(value):
        raise TestFailure(f"{node.name!r} refused the text {value!r}")


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    names = actions(node)
    if name not in names:
        raise TestFailure(f"{node.getRoleName()} {node.name!r} has no action {name!r}: {names}")
    node.queryAction().doAction(names.index(name))


def press(node):
    do_action(node, "Press")


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def relation_targets(node, relation):
    for found in node.getRelationSet():
        if found.getRelationType() == relation:
            return [found.getTarget(i) for i in range(found.getNTargets())]
    return []


def value_of(node):
    """(current, minimum, maximum), or None when the node shows no value."""
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return value.currentValue, value.minimumValue, value.maximumValue


def describe(node):
    """One line per node, as a screen reader learns it."""
    line = f"[{node.getRoleName()}] {node.name!r}"
    if node.description:
        line += f" ({node.description})"
    try:
        line += f" text={text_of(node)!r}"
    except NotImplementedError:
        pass
    value = value_of(node)
    if value is not None:
        line += " value=%g in %g..%g" % value
    for relation, word in ((pyatspi.RELATION_LABELLED_BY, "labelled-by"),
                           (pyatspi.RELATION_LABEL_FOR, "label-for")):
        targets = relation_targets(node, relation)
        if targets:
            line += f" {word}=" + ",".join(repr(t.name) for t in targets)
    names = actions(node)
    if names:
        line += " actions=" + ",".join(names)
    shown = sorted(states(node) & {"focusable", "focused", "editable", "read only"})
    if shown:
        line += " {" + ", ".join(shown) + "}"
    return line


def dump_tree(node, depth=0):
    lines = ["  " * depth + describe(node)]
    for child in children(node):
        if child is not None:
            lines.extend(dump_tree(child, depth + 1))
    return lines
