#!/usr/bin/python3
"""Writes one paragraph of a release's build record: the file it is for, the
system that made it, and every installed package in the closure of what made
it (Debian's Installed-Build-Depends): the packages named in the lists given,
the system's essential packages, and all they depend on, as installed, each
with architecture, version and the archive apt has that version from.

    buildinfo.py FILE LIST...

A LIST is one of tools/packages*.txt, or a package name; a package named
there but not installed is an error, since the build could not have used it.
"""

import sys

import apt_pkg


def named_packages(sources):
    for source in sources:
        if "/" not in source:
            yield source
            continue
        with open(source, encoding="utf-8") as lines:
            for line in lines:
                line = line.strip()
                if line and not line.startswith("#"):
                    yield line


def installed(cache, name):
    try:
        package = cache[name]
    except KeyError:
        return None
    return package if package.current_ver else None


def chosen(dependency_group):
    """The installed version that satisfies one of a dependency's alternatives."""
    for dependency in dependency_group:
        for version in dependency.all_targets():
            if version.parent_pkg.current_ver == version:
                return version
    return None


def closure(roots):
    seen = {}
    pending = list(roots)
    while pending:
        version = pending.pop()
        key = (version.parent_pkg.name, version.arch)
        if key in seen:
            continue
        seen[key] = version
        for kind in ("PreDepends", "Depends"):
            for group in version.depends_list.get(kind, []):
                target = chosen(group)
                if target is None:
                    raise SystemExit(f"buildinfo.py: {version.parent_pkg.get_fullname()}'s dependency "
                                     f"{' | '.join(d.target_pkg.name for d in group)} is not installed")
                pending.append(target)
    return seen.values()


def archives(version):
    """The archives apt has this version from: origin, codename, component."""
    names = set()
    for package_file, _ in version.file_list:
        if package_file.not_source:  # dpkg's status file
            continue
        names.add(f"{package_file.origin or '-'} {package_file.codename or package_file.archive}"
                  f"/{package_file.component or '-'}")
    return ", ".join(sorted(names)) if names else "no apt archive of this system (dpkg status only)"


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    artifact, sources = sys.argv[1], sys.argv[2:]
    apt_pkg.init()
    cache = apt_pkg.Cache(progress=None)
    roots = []
    for name in named_packages(sources):
        package = installed(cache, name)
        if package is None:
            raise SystemExit(f"buildinfo.py: {name} is not installed")
        roots.append(package.current_ver)
    roots += [package.current_ver for package in cache.packages
              if package.current_ver and package.essential]

    with open("/etc/os-release", encoding="utf-8") as release:
        system = dict(line.rstrip("\n").split("=", 1) for line in release if "=" in line)
    lines = sorted(f" {v.parent_pkg.name}:{v.arch} (= {v.ver_str}) [{archives(v)}]" for v in closure(roots))
    print(f"Artifact: {artifact}")
    print(f"Build-System: {system.get('PRETTY_NAME', '').strip(chr(34))}, {apt_pkg.config.find('APT::Architecture')}")
    print("Installed-Build-Depends:")
    print(",\n".join(lines))
    print()


if __name__ == "__main__":
    main()
