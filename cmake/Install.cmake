# Install rules, the launcher and the Debian package: filled in by the install work.
