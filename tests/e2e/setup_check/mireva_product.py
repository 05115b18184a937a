"""The small product the setup_check tests build their setup programs of:
its tree, its entries' count and its product file."""
TREE = {
    "Bin/Mireva.exe": b"MZ" + bytes(range(256)) * 40,
    "Bin/lib/engine.dll": b"engine " * 3000,
    "docs/readme.txt": b"Mireva\r\n" * 50,
}
# Bin/, Bin/lib/, docs/ and the three files.
ENTRIES = 6
PRODUCT_FILE = 'name = "Mireva"\nprogram = "Bin\\\\Mireva.exe"\nversion = "2.1.0.7"\n'
