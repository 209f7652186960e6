# shellcheck shell=bash
# Sourced by the print test and screenshots.sh: a print server of the caller's own, with a PDF printer.
#
# How to use:
#   . scripts/cups.sh; kolvane_start_cups "$dir"    # CUPS_SERVER now names its socket; PDFs in $dir/pdf
#   ...print...; kolvane_wait_pdfs 2; kolvane_stop_cups
# cupsd runs in a mount namespace of its own, in which the PDF printer's settings file (which the
# backend reads only from /etc/cups) is this server's; the system's CUPS and its files stay untouched.
# Needs root, as the PDF backend does.

kolvane_cups_dir=""
kolvane_cups_pid=""

kolvane_start_cups() {
    local d="$1"
    kolvane_cups_dir="$d"
    mkdir -p "$d"/{etc/ppd,spool,tmp,cache,state,log,pdf,pdf-spool}
    chmod 0755 "$d" "$d"/*
    cat >"$d/etc/cups-files.conf" <<EOT
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice No
EOT
    cat >"$d/etc/cupsd.conf" <<EOT
Listen $d/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOT
    cat >"$d/etc/cups-pdf.conf" <<EOT
Out $d/pdf
AnonDirName $d/pdf
Spool $d/pdf-spool
Label 0
Log $d/log
EOT
    # shellcheck disable=SC2016 # $1 is the inner shell's, given after the script
    unshare --mount sh -c 'mount --bind "$1/etc/cups-pdf.conf" /etc/cups/cups-pdf.conf &&
        exec /usr/sbin/cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' sh "$d" \
        </dev/null >"$d/log/cupsd.out" 2>&1 &
    kolvane_cups_pid=$!
    local _
    for _ in $(seq 200); do
        [ -S "$d/cups.sock" ] && break
        sleep 0.05
    done
    if [ ! -S "$d/cups.sock" ]; then
        echo "cupsd did not start:" >&2
        cat "$d/log/cupsd.out" "$d/log/error_log" >&2 2>/dev/null || true
        return 1
    fi
    export CUPS_SERVER="$d/cups.sock"
    lpadmin -p KolvanePDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
    lpadmin -d KolvanePDF
}

# Waits until $1 PDFs are complete in the printer's folder (at most $2 seconds, default 60).
kolvane_wait_pdfs() {
    local want="$1" limit="${2:-60}" _
    for _ in $(seq $((limit * 10))); do
        if [ "$(find "$kolvane_cups_dir/pdf" -name '*.pdf' | wc -l)" -ge "$want" ] &&
            [ -z "$(lpstat -o 2>/dev/null)" ]; then
            return 0
        fi
        sleep 0.1
    done
    echo "only $(find "$kolvane_cups_dir/pdf" -name '*.pdf' | wc -l) of $want PDFs after ${limit} s" >&2
    tail -20 "$kolvane_cups_dir/log/error_log" >&2 2>/dev/null || true
    return 1
}

kolvane_stop_cups() {
    if [ -n "$kolvane_cups_pid" ]; then
        kill "$kolvane_cups_pid" 2>/dev/null || true
        wait "$kolvane_cups_pid" 2>/dev/null || true
        kolvane_cups_pid=""
    fi
    unset CUPS_SERVER
}
