# cmake -DSOURCE=page.1 -DOUTPUT=out.1 -DVERSION=v -DDATE=d -P man_page_version.cmake
# Copies a manual page with the date and version of its .TH line replaced.
file(READ ${SOURCE} text)
string(REGEX REPLACE "^\\.TH ([^ ]+) ([^ ]+) \"[^\"]*\" \"[^\"]*\""
       ".TH \\1 \\2 \"${DATE}\" \"KV DSLG ${VERSION}\"" text "${text}")
file(WRITE ${OUTPUT} "${text}")
