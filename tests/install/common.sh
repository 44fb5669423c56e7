# Shared by the install tests: the files an installed tree must hold, and small checks.
app_id=org.quizora.QuizoraEspanol
icon_sizes=(16 22 24 32 48 64 128 256 512)
installed_files=(
  bin/quizora
  bin/quizora-mkdb
  share/man/man1/quizora.1.gz
  share/man/man1/quizora-mkdb.1.gz
  share/doc/quizora-espanol/copyright
  share/doc/quizora-espanol/changelog.gz
  share/quizora-espanol/st_data.mdb
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for s in "${icon_sizes[@]}"; do installed_files+=("share/icons/hicolor/${s}x${s}/apps/$app_id.png"); done

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height stored in a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }
