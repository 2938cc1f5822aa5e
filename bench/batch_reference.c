/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The floor quovel-calc --batch is measured against: the original rules' batch written
 * plainly in C with stdio, as one would without our formatting code. It reads the same input
 * (five texts separated by tabs a line) and writes the same JSON lines, or with --csv the same
 * CSV, byte for byte, for texts that code page 932 can hold; a text it cannot encode is not
 * refused here, and the refusals' messages are shorter than the program's.
 *
 *   batch_reference [--csv] < cases.tsv > out
 */
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef long double Ext;

enum { kFields = 5, kMaxLine = 1024, kMaxTextBytes = 7, kCellChars = 7 };

static const char* const kScenarios[4] = {"ShortTerm", "LongTerm", "ReducedRate", "Replacement"};

/* ---- the original rules, in extended precision, stored as doubles ---- */

static double progressive_tax(double x) {
    static const struct { Ext above; double rate; Ext subtrahend; } kSchedule[] = {
        {20000, 0.65, 4255}, {10000, 0.55, 2255}, {6000, 0.45, 1255},
        {5500, 0.35, 655},   {3000, 0.30, 380},   {1600, 0.20, 80},
    };
    for (size_t i = 0; i < sizeof kSchedule / sizeof kSchedule[0]; ++i) {
        if (x > kSchedule[i].above) return (double)((Ext)kSchedule[i].rate * x - kSchedule[i].subtrahend);
    }
    return (double)((Ext)0.15 * x);
}

static Ext chosen_cost(int revenue, int cost) {
    const Ext deemed = (Ext)0.05 * revenue;
    return cost >= deemed ? (Ext)cost : deemed;
}

static int is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static int parse_amount(const char* text) {
    const long long limit = 2147483648LL;
    long long magnitude = 0;
    int negative = 0;
    while (is_blank(*text)) ++text;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit) magnitude = limit;
    }
    if (negative) return (int)-magnitude;
    return (int)(magnitude < limit - 1 ? magnitude : limit - 1);
}

/* values[5 * scenario + row], rows gain, revenue, expenses, tax, net proceeds */
static void compute(const int amount[kFields], double values[20]) {
    const int I = amount[0], R = amount[1], A = amount[2], E = amount[3], P = amount[4];
    const double G = R == 0 ? 0.0 : (double)((Ext)R - chosen_cost(R, A) - E - (Ext)30000);
    const double S1 = (double)((Ext)0.52 * G);
    const double x = (double)((Ext)I + ((Ext)G - (Ext)500));
    const double S2 = (double)((Ext)1.1 * ((Ext)progressive_tax(x) - progressive_tax(I)));
    double tax[4], gain[4];
    gain[0] = gain[1] = gain[2] = G;
    tax[0] = S1 > S2 ? S1 : S2;
    tax[1] = (double)((Ext)0.39 * G);
    tax[2] = G > (Ext)60000 ? (double)((Ext)0.2 * G - (Ext)3600) : (double)((Ext)0.14 * G);
    gain[3] = 0.0;
    if (R != 0) {
        const Ext kept = (Ext)R - P;
        const Ext X = kept - ((chosen_cost(R, A) + E) * kept) / R;
        gain[3] = X < 0 ? 0.0 : (double)X;
    }
    tax[3] = (double)((Ext)0.39 * gain[3]);
    for (int s = 0; s < 4; ++s) {
        double* v = values + 5 * s;
        v[0] = gain[s];
        v[1] = R;
        v[2] = E;
        v[3] = tax[s];
        v[4] = (double)(((Ext)R - E) - tax[s]);
    }
}

/* ---- numbers as text ---- */

/* The shortest digits that read back as v, the classic way: 15 significant digits, which
 * hold any decimal that short, then 16, then 17, and the trailing zeros dropped. */
static int shortest_digits(double v, char* digits, int* exponent) {
    char text[40];
    for (int precision = 14;; ++precision) {
        snprintf(text, sizeof text, "%.*e", precision, v);
        if (precision == 16 || strtod(text, NULL) == v) break;
    }
    const char* p = text;
    if (*p == '-') ++p;
    int n = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[n++] = *p;
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    *exponent = atoi(p + 1);
    return n;
}

/* The shortest decimal of v, in exponent form only where that is shorter. */
static void put_shortest(double v, FILE* out) {
    char digits[24];
    int exponent = 0;
    const int n = shortest_digits(v, digits, &exponent);
    const int point = exponent + 1;
    const int exponent_length = n + (n > 1) + 2 + (abs(exponent) >= 100 ? 3 : 2);
    const int decimal_length = point <= 0 ? 2 - point + n : point < n ? n + 1 : point;
    if (signbit(v)) putc('-', out);
    if (decimal_length > exponent_length) {
        putc(digits[0], out);
        if (n > 1) {
            putc('.', out);
            fwrite(digits + 1, 1, (size_t)(n - 1), out);
        }
        fprintf(out, "e%c%02d", exponent < 0 ? '-' : '+', abs(exponent));
    } else if (point <= 0) {
        fputs("0.", out);
        for (int i = 0; i < -point; ++i) putc('0', out);
        fwrite(digits, 1, (size_t)n, out);
    } else if (point < n) {
        fwrite(digits, 1, (size_t)point, out);
        putc('.', out);
        fwrite(digits + point, 1, (size_t)(n - point), out);
    } else {
        fwrite(digits, 1, (size_t)n, out);
        for (int i = n; i < point; ++i) putc('0', out);
    }
}

/* A JSON number: whole numbers up to 2^53 as integers, NaN and infinities as null. */
static void put_json_number(double v, FILE* out) {
    if (!isfinite(v)) fputs("null", out);
    else if (fabs(v) <= 9007199254740992.0 && v == (double)(long long)v) fprintf(out, "%lld", (long long)v);
    else put_shortest(v, out);
}

/* The 7-character cell: the nearest whole number, or an exponent form that fits. */
static void cell_text(double v, char* cell) {
    const double n = nearbyint(v);
    if (n >= -999999 && n <= 9999999) {
        sprintf(cell, "%d", (int)n);
        return;
    }
    if (isnan(v)) {
        strcpy(cell, "nan");
        return;
    }
    if (isinf(v)) {
        strcpy(cell, v > 0 ? "inf" : "-inf");
        return;
    }
    for (int precision = kCellChars - 4 - (v < 0); precision >= 0; --precision) {
        char printed[40], text[64];
        snprintf(printed, sizeof printed, "%.*e", precision, v);
        char* e = strchr(printed, 'e');
        *e = '\0';
        const int exponent = atoi(e + 1);
        snprintf(text, sizeof text, "%sE%d", printed, exponent);
        errno = 0;
        const double back = strtod(text, NULL);
        if (strlen(text) <= kCellChars && errno != ERANGE && isfinite(back)) {
            strcpy(cell, text);
            return;
        }
    }
    strcpy(cell, v > 0 ? "1.7E308" : "-1E308");
}

static void put_json_string(const char* s, FILE* out) {
    putc('"', out);
    for (; *s; ++s) {
        const unsigned char c = (unsigned char)*s;
        if (c == '"' || c == '\\') {
            putc('\\', out);
            putc(c, out);
        } else if (c < 0x20) {
            fprintf(out, "\\u%04x", c);
        } else {
            putc(c, out);
        }
    }
    putc('"', out);
}

/* Bytes in code page 932: ASCII and half-width katakana one, any other character two. */
static size_t cp932_length(const char* s) {
    size_t n = 0;
    while (*s) {
        const unsigned char c = (unsigned char)*s;
        const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const int half = c == 0xEF && ((unsigned char)s[1] == 0xBD ? (unsigned char)s[2] >= 0xA1
                                                                    : (unsigned char)s[1] == 0xBE && (unsigned char)s[2] <= 0x9F);
        n += c < 0x80 || half ? 1 : 2;
        for (int i = 0; i < length && *s; ++i) ++s;
    }
    return n;
}

static void put_error(long number, const char* message, int csv, FILE* out) {
    fprintf(stderr, "batch_reference: line %ld: %s\n", number, message);
    if (csv) fprintf(out, "%ld,\"{\"\"error\"\":\"\"%s\"\"}\",,,,,\n", number, message);
    else fprintf(out, "{\"error\":\"%s\"}\n", message);
}

int main(int argc, char** argv) {
    const int csv = argc > 1 && strcmp(argv[1], "--csv") == 0;
    static char line[kMaxLine + 2];
    long number = 0;
    int refused = 0;
    if (csv) fputs("case,scenario,gain,revenue,expenses,tax,netProceeds\n", stdout);
    while (fgets(line, sizeof line, stdin)) {
        ++number;
        size_t length = strlen(line);
        if (length > kMaxLine && line[length - 1] != '\n') {
            int c;
            while ((c = getchar()) != EOF && c != '\n') {
            }
            put_error(number, "the line is too long", csv, stdout);
            refused = 1;
            continue;
        }
        if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';

        const char* texts[kFields] = {"", "", "", "", ""};
        int count = 0, fits = 1;
        for (char* p = line; p && count <= kFields; ++count) {
            if (count < kFields) texts[count] = p;
            char* tab = strchr(p, '\t');
            if (tab) *tab = '\0';
            p = tab ? tab + 1 : NULL;
        }
        if (count > kFields) {
            put_error(number, "the line holds more than 5 texts", csv, stdout);
            refused = 1;
            continue;
        }
        int amount[kFields];
        for (int i = 0; i < kFields; ++i) {
            if (cp932_length(texts[i]) > kMaxTextBytes) fits = 0;
            amount[i] = parse_amount(texts[i]);
        }
        if (!fits) {
            put_error(number, "a text is longer than 7 bytes", csv, stdout);
            refused = 1;
            continue;
        }

        double values[20];
        compute(amount, values);
        if (csv) {
            for (int s = 0; s < 4; ++s) {
                printf("%ld,%s", number, kScenarios[s]);
                for (int r = 0; r < 5; ++r) {
                    putchar(',');
                    put_shortest(values[5 * s + r], stdout);
                }
                putchar('\n');
            }
            continue;
        }
        fputs("{\"preconditions\":[", stdout);
        for (int i = 0; i < kFields; ++i) {
            if (i > 0) putchar(',');
            put_json_string(texts[i], stdout);
        }
        fputs("],\"rules\":\"original\",\"scenarios\":[", stdout);
        for (int s = 0; s < 4; ++s) {
            const double* v = values + 5 * s;
            fputs(s > 0 ? ",{\"cells\":[" : "{\"cells\":[", stdout);
            for (int r = 0; r < 5; ++r) {
                char cell[16];
                cell_text(v[r], cell);
                printf(r > 0 ? ",\"%s\"" : "\"%s\"", cell);
            }
            fputs("],\"expenses\":", stdout);
            put_json_number(v[2], stdout);
            fputs(",\"gain\":", stdout);
            put_json_number(v[0], stdout);
            fputs(",\"netProceeds\":", stdout);
            put_json_number(v[4], stdout);
            fputs(",\"revenue\":", stdout);
            put_json_number(v[1], stdout);
            printf(",\"scenario\":\"%s\",\"tax\":", kScenarios[s]);
            put_json_number(v[3], stdout);
            putchar('}');
        }
        fputs("]}\n", stdout);
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "batch_reference: cannot write the standard output: %s\n", strerror(errno));
        return 1;
    }
    return refused;
}
