#!/usr/bin/env python3
# Rewrites JSON data files in the layout the content files use: short objects and lists of numbers on
# one line, longer ones spread over lines. Usage: scripts/format-json.py FILE...
import json,sys
def inline(v):
    if isinstance(v,dict):
        return '{ '+', '.join(json.dumps(k)+': '+inline(x) for k,x in v.items())+' }' if v else '{}'
    if isinstance(v,list):
        return '['+', '.join(inline(x) for x in v)+']'
    return json.dumps(v, ensure_ascii=False)
def depth(v):
    if isinstance(v,dict): return 1+max([depth(x) for x in v.values()]+[0])
    if isinstance(v,list): return 1+max([depth(x) for x in v]+[0])
    return 0
def fmt(v,ind=0):
    s=inline(v)
    if not isinstance(v,(dict,list)) or (len(s)+ind<=150 and depth(v)<=2) or (isinstance(v,list) and all(not isinstance(x,(dict,list)) for x in v)):
        return s
    pad=' '*(ind+2)
    if isinstance(v,dict):
        return '{\n'+',\n'.join(pad+json.dumps(k)+': '+fmt(x,ind+2) for k,x in v.items())+'\n'+' '*ind+'}'
    return '[\n'+',\n'.join(pad+fmt(x,ind+2) for x in v)+'\n'+' '*ind+']'
for p in sys.argv[1:]:
    d=json.load(open(p))
    open(p,'w').write(fmt(d)+'\n')
